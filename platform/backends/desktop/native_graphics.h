#pragma once
// The native handles of the window's OpenGL context, for a headset runtime's graphics binding.

#include <SDL.h>

#include "platform/backends/desktop.h"

namespace rw::desktop {

// The current context's handles (it must be current on this thread); kind None when neither
// GLX nor EGL owns it.
DesktopBackend::NativeGraphics NativeGraphicsOf(SDL_Window* window);

}  // namespace rw::desktop
