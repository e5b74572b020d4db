# The game's behaviours: one folder per subsystem at the top of the tree, one library for all of
# them. They see the platform's public headers and nothing else.
set(REWIND_GAME_FOLDERS core locomotion phone hands office arcade story)
set(game_sources "")
foreach(folder ${REWIND_GAME_FOLDERS})
  rewind_sources(found ${CMAKE_SOURCE_DIR}/${folder})
  list(APPEND game_sources ${found})
endforeach()
add_library(game STATIC ${game_sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC platform PRIVATE rewind_flags)
