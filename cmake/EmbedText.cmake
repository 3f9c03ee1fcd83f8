# Writes OUTPUT, a header that holds the bytes of INPUT as the constant NAME
# (a std::string_view), for a file that the program carries inside itself.
# INPUT may list several files (separated by "|"), whose bytes are joined in
# that order, as the page's script is. Every byte is written as a hex
# escape, so no content can end the literal.
#
#   cmake -DINPUT=file[|file...] -DOUTPUT=header -DNAME=constant -P EmbedText.cmake
string(REPLACE "|" ";" inputs "${INPUT}")
set(hex "")
set(sources "")
foreach(input IN LISTS inputs)
  file(READ "${input}" part HEX)
  string(APPEND hex "${part}")
  get_filename_component(source "${input}" NAME)
  list(APPEND sources "${source}")
endforeach()
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# 8 bytes a line; the pairs stay aligned since a line holds an even count
# of digits.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
       "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
list(LENGTH sources count)
set(what "that file")
if(count GREATER 1)
  set(what "those files")
endif()
list(JOIN sources ", " source)
file(WRITE "${OUTPUT}"
     "// Made by cmake/EmbedText.cmake from ${source}; edit ${what} instead.\n"
     "#pragma once\n\n#include <string_view>\n\n"
     "constexpr std::string_view ${NAME}{\n    \"${escaped}\",\n    ${size}};\n")
