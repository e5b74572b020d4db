/*
 * Finds the native display, context, drawable and config behind the OpenGL context current on the
 * calling thread. NativeGraphicsOf tries GLX first, but only when SDL runs its x11 video driver;
 * in other cases, or when GLX fails, it asks EGL. Both helpers write their result only after their
 * last check has passed.
 */
#include "native_graphics.h"

#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <cstring>

namespace rw::desktop {

namespace {

void* EglProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool FillGlx(SDL_Window* window, DesktopBackend::NativeGraphics& out) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  if (!display || !epoxy_has_glx(display)) return false;
  GLXContext context = glXGetCurrentContext();
  if (!context) return false;
  int id = 0;
  if (glXQueryContext(display, context, GLX_FBCONFIG_ID, &id) != Success) return false;
  // A context reports only its config's ID, so the config handle is found by asking for that ID;
  // GLX ignores other attributes when one is given.
  const int wanted[] = {GLX_FBCONFIG_ID, id, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
  if (!configs || count < 1) return false;
  out.kind = DesktopBackend::NativeGraphics::Kind::Glx;
  out.display = display;
  out.context = context;
  // A GLX drawable is an integer ID, carried here in a pointer-sized field; it must not be
  // dereferenced.
  out.drawable = reinterpret_cast<void*>(static_cast<uintptr_t>(glXGetCurrentDrawable()));
  out.config = configs[0];
  if (XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0])) {
    out.visualId = static_cast<uint32_t>(visual->visualid);
    XFree(visual);
  }
  // This frees only the array; the config handle copied from it stays usable.
  XFree(configs);
  return true;
}

bool FillEgl(DesktopBackend::NativeGraphics& out) {
  if (!epoxy_has_egl()) return false;  // no EGL library loaded: not an EGL context
  EGLDisplay display = eglGetCurrentDisplay();
  EGLContext context = eglGetCurrentContext();
  if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) return false;
  EGLint id = 0;
  if (!eglQueryContext(display, context, EGL_CONFIG_ID, &id)) return false;
  const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) return false;
  out.kind = DesktopBackend::NativeGraphics::Kind::Egl;
  out.display = display;
  out.context = context;
  out.drawable = eglGetCurrentSurface(EGL_DRAW);
  out.config = config;
  out.getProcAddress = EglProcAddress;
  return true;
}

}  // namespace

DesktopBackend::NativeGraphics NativeGraphicsOf(SDL_Window* window) {
  DesktopBackend::NativeGraphics out;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0 && FillGlx(window, out)) return out;
  out = {};
  if (FillEgl(out)) return out;
  return {};
}

}  // namespace rw::desktop
