# Build step: turns the icon package's codepoint map (`"name": codepoint,` lines of a
# stylesheet) into the rows of a C++ table sorted by name, so the program looks icons up in
# constant data instead of parsing the map at start.
#
#   cmake -DINPUT=_codepoints.scss -DOUTPUT=icon_codepoints.inc -P icon_codepoints.cmake
file(STRINGS ${INPUT} lines REGEX "^ *\"[a-z0-9_]+\": *[0-9a-f]+,?$")
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ *\"([a-z0-9_]+)\": *([0-9a-f]+),?$" "{\"\\1\", 0x\\2}," row "${line}")
  list(APPEND rows "${row}")
endforeach()
list(LENGTH rows count)
if(count EQUAL 0)
  message(FATAL_ERROR "No icon codepoints in ${INPUT}")
endif()
# Byte order, the order in which the program searches the names.
list(SORT rows)
list(JOIN rows "\n" text)
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Generated from the icon package's ${source}; do not edit.\n${text}\n")
