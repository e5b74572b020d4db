# The game's behaviours: one library per game folder, game_<folder> (arcade/sports builds as
# game_arcade_sports), linked to each other along the edges of the layer table cmake/layers.txt and
# to the platform. A folder's sources are every .cpp below it, so a new file needs no edit here.
#
# No library puts the repository root on an include path. Each one exposes only its own folder,
# through an include root in the build tree that holds a link to it (include_roots/<target>/core ->
# core/), so `#include "core/hint_system.h"` works where game_core is linked and nowhere else.

# Makes ${CMAKE_BINARY_DIR}/include_roots/<TARGET>/<PATH> a link to ${CMAKE_SOURCE_DIR}/<PATH> and
# puts that root on TARGET's include path with the given scope (PUBLIC, PRIVATE or INTERFACE).
function(rewind_include_root TARGET SCOPE PATH)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${TARGET})
  set(link ${root}/${PATH})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${PATH} ${link} SYMBOLIC)
  endif()
  target_include_directories(${TARGET} ${SCOPE} ${root})
endfunction()

# The table: "folder <path>" lines and "<from> -> <to> <reason>" lines.
set(REWIND_LAYER_TABLE ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${REWIND_LAYER_TABLE})
file(STRINGS ${REWIND_LAYER_TABLE} layer_lines)
set(REWIND_GAME_FOLDERS "")
set(layer_edges "")
foreach(line IN LISTS layer_lines)
  if(line MATCHES "^folder[ \t]+([^ \t]+)")
    list(APPEND REWIND_GAME_FOLDERS ${CMAKE_MATCH_1})
  elseif(line MATCHES "^([^ \t#]+)[ \t]*->[ \t]*([^ \t]+)")
    list(APPEND layer_edges "${CMAKE_MATCH_1}>${CMAKE_MATCH_2}")
  endif()
endforeach()

function(rewind_game_target OUT FOLDER)
  string(REPLACE "/" "_" name ${FOLDER})
  set(${OUT} game_${name} PARENT_SCOPE)
endfunction()

add_library(game INTERFACE)
foreach(folder IN LISTS REWIND_GAME_FOLDERS)
  rewind_game_target(target ${folder})
  rewind_sources(found ${CMAKE_SOURCE_DIR}/${folder})
  # A folder with no sources yet still builds, so links to it hold from the start.
  add_library(${target} STATIC ${found} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${target} PUBLIC platform PRIVATE rewind_flags)
  rewind_include_root(${target} PUBLIC ${folder})
  target_link_libraries(game INTERFACE ${target})
endforeach()

# Edges. Two folders that use each other make a cycle of static libraries, which the linker
# resolves by repeating them.
foreach(edge IN LISTS layer_edges)
  string(REPLACE ">" ";" ends ${edge})
  list(GET ends 0 from)
  list(GET ends 1 to)
  rewind_game_target(from_target ${from})
  rewind_game_target(to_target ${to})
  target_link_libraries(${from_target} PUBLIC ${to_target})
endforeach()
