# Flags every target of ours shares. Floating-point contraction is off so that physics and maths
# give the same bits at every optimisation level.
add_library(rewind_flags INTERFACE)
target_compile_options(rewind_flags INTERFACE -Wall -Wextra -ffp-contract=off)
if(REWIND_WERROR)
  target_compile_options(rewind_flags INTERFACE -Werror)
endif()
if(REWIND_SANITIZE)
  target_compile_options(rewind_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(rewind_flags INTERFACE -fsanitize=address,undefined)
endif()

# Collects the .cpp files below DIR (recursively) into OUT, skipping nothing; a folder is one layer.
function(rewind_sources OUT DIR)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${DIR}/*.cpp)
  set(${OUT} ${found} PARENT_SCOPE)
endfunction()
