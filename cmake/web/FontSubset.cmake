# dwell_font_subset(<target> OUTPUT <file> TEXTS <file or directory>... [DEPENDS <file>...])
# A target that writes OUTPUT, the part of the Chinese font (DWELL_CJK_FONT, face
# DWELL_CJK_FONT_NUMBER) holding every character of TEXTS and printable ASCII, through
# scripts/web-font-subset. Directories are read whole; list in DEPENDS the files whose change
# must write the subset again.
include_guard(GLOBAL)

set(DWELL_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
  "The Chinese font the browser build ships a subset of")
set(DWELL_CJK_FONT_NUMBER 0 CACHE STRING "The face of DWELL_CJK_FONT, where it is a collection")

function(dwell_font_subset target)
  cmake_parse_arguments(PARSE_ARGV 1 SUBSET "" "OUTPUT" "TEXTS;DEPENDS")
  if(NOT SUBSET_OUTPUT OR NOT SUBSET_TEXTS)
    message(FATAL_ERROR "dwell_font_subset(${target}) needs OUTPUT and TEXTS")
  endif()
  if(NOT EXISTS ${DWELL_CJK_FONT})
    message(FATAL_ERROR "No ${DWELL_CJK_FONT}: install fonts-wqy-microhei (scripts/setup) or set DWELL_CJK_FONT")
  endif()
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  set(script ${PROJECT_SOURCE_DIR}/scripts/web-font-subset)
  add_custom_command(OUTPUT ${SUBSET_OUTPUT}
    COMMAND ${script} --font ${DWELL_CJK_FONT} --font-number ${DWELL_CJK_FONT_NUMBER}
            --output ${SUBSET_OUTPUT} ${SUBSET_TEXTS}
    DEPENDS ${script} ${DWELL_CJK_FONT} ${SUBSET_DEPENDS}
    COMMENT "Cutting the Chinese font to the game's characters"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${SUBSET_OUTPUT})
endfunction()
