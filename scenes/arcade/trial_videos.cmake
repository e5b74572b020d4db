# The arcade's two trial videos, made at build time by ffmpeg like every placeholder video: a
# moving test pattern with a tone, the trial's title and, for the last part of the video, its
# return code written large (DejaVu Sans, as the desktop window's text), so a player who watches
# to the end can type it on the unlock terminal.
#   rewind_generate_trial_video(<relative path> <seconds> <title> <return code>)
find_file(REWIND_TRIAL_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          /usr/share/fonts/dejavu NO_DEFAULT_PATH)

function(rewind_generate_trial_video RELATIVE_PATH SECONDS TITLE CODE)
  if(NOT REWIND_FFMPEG OR NOT REWIND_TRIAL_FONT)
    message(WARNING "ffmpeg or the DejaVu font not found: ${RELATIVE_PATH} is not generated")
    return()
  endif()
  set(out ${REWIND_STREAMING_ASSETS_DIR}/${RELATIVE_PATH})
  get_filename_component(out_dir ${out} DIRECTORY)
  math(EXPR code_from "${SECONDS} / 2")
  set(font "fontfile=${REWIND_TRIAL_FONT}:fontcolor=white:box=1:boxcolor=black@0.6")
  set(draw "drawtext=${font}:fontsize=22:x=(w-text_w)/2:y=20:text='${TITLE}'")
  string(APPEND draw ",drawtext=${font}:fontsize=20:x=(w-text_w)/2:y=h/2-30:text='RETURN CODE'")
  string(APPEND draw ":enable='gte(t,${code_from})'")
  string(APPEND draw ",drawtext=${font}:fontsize=48:x=(w-text_w)/2:y=h/2:text='${CODE}'")
  string(APPEND draw ":enable='gte(t,${code_from})'")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${REWIND_FFMPEG} -nostdin -y -loglevel error
            -f lavfi -i testsrc2=size=320x240:rate=30:duration=${SECONDS}
            -f lavfi -i sine=frequency=330:duration=${SECONDS}
            -vf ${draw}
            -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest ${out}
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Generating trial video ${RELATIVE_PATH}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${RELATIVE_PATH}" target_suffix)
  add_custom_target(rewind_video_${target_suffix} ALL DEPENDS ${out})
endfunction()

# The codes are the ones in arcade_story_codes.h.
rewind_generate_trial_video(OrvexVids/Trial1.mp4 16 "ORVEX TRIAL 1 - TECHNOWARRIOR" "A5B1")
rewind_generate_trial_video(OrvexVids/Trial3.mp4 16 "ORVEX TRIAL 3 - CK" "9D3F")
