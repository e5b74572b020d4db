# rewind_generate_video(<relative path> <seconds>): a placeholder test-card video with a tone,
# made at build time by Debian's ffmpeg into the build's streaming assets folder, e.g.
#   rewind_generate_video(OrvexVids/Trial1.mp4 3)
# Without ffmpeg the video is skipped with a warning (the game then logs the missing file and
# treats the video as finished).
set(REWIND_STREAMING_ASSETS_DIR ${CMAKE_BINARY_DIR}/StreamingAssets
    CACHE INTERNAL "Streaming assets folder of the build")
find_program(REWIND_FFMPEG ffmpeg)

function(rewind_generate_video RELATIVE_PATH SECONDS)
  if(NOT REWIND_FFMPEG)
    message(WARNING "ffmpeg not found: ${RELATIVE_PATH} is not generated")
    return()
  endif()
  set(out ${REWIND_STREAMING_ASSETS_DIR}/${RELATIVE_PATH})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${REWIND_FFMPEG} -nostdin -y -loglevel error
            -f lavfi -i testsrc2=size=320x240:rate=30:duration=${SECONDS}
            -f lavfi -i sine=frequency=440:duration=${SECONDS}
            -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest ${out}
    COMMENT "Generating placeholder video ${RELATIVE_PATH}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${RELATIVE_PATH}" target_suffix)
  add_custom_target(rewind_video_${target_suffix} ALL DEPENDS ${out})
endfunction()
