# Turns the translator's texts.tsv (number, English, Chinese; tab-separated,
# UTF-8) into a C++ table compiled into the core.
# Usage: cmake -DINPUT=texts.tsv -DOUTPUT=TextTableData.inc -P EmbedTexts.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(body "// Generated from texts.tsv; edit that file instead.\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t([^\t]*)\t([^\t]*)$")
    message(FATAL_ERROR "texts.tsv: malformed line: ${line}")
  endif()
  string(APPEND body "{${CMAKE_MATCH_1}, R\"qx(${CMAKE_MATCH_2})qx\", R\"qx(${CMAKE_MATCH_3})qx\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
