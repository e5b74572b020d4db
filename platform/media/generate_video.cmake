# rewind_generate_video(<relative path> <seconds> [BEAT <beats per minute>]): a placeholder
# test-card video with a tone, made at build time by Debian's ffmpeg into the build's streaming
# assets folder, e.g.
#   rewind_generate_video(OrvexVids/Trial1.mp4 3)
# With BEAT the sound is a drum-like thump on every beat over a low hum instead of the steady
# tone (music that lights can follow).
# Without ffmpeg the video is skipped with a warning (the game then logs the missing file and
# treats the video as finished).
set(REWIND_STREAMING_ASSETS_DIR ${CMAKE_BINARY_DIR}/StreamingAssets
    CACHE INTERNAL "Streaming assets folder of the build")
find_program(REWIND_FFMPEG ffmpeg)

function(rewind_generate_video RELATIVE_PATH SECONDS)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "BEAT" "")
  set(sound sine=frequency=440:duration=${SECONDS})
  if(ARG_BEAT)
    # A 110 Hz thump that decays within each beat, and a quiet 220 Hz hum under it.
    # (the time into the beat is written with floor: a filter argument may hold no comma)
    set(into_beat "(t-floor(t*${ARG_BEAT}/60)*60/${ARG_BEAT})")
    set(sound "aevalsrc=0.6*sin(2*PI*110*t)*exp(-12*${into_beat})+0.1*sin(2*PI*220*t):s=44100:d=${SECONDS}")
  endif()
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
            -f lavfi -i ${sound}
            -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest ${out}
    COMMENT "Generating placeholder video ${RELATIVE_PATH}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${RELATIVE_PATH}" target_suffix)
  add_custom_target(rewind_video_${target_suffix} ALL DEPENDS ${out})
endfunction()
