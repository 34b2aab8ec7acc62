# SPDX-License-Identifier: MIT
# The version is set once, by project() in CMakeLists.txt; the manual page and the metadata are
# made from it, but debian/changelog is written by hand. Fails, naming the file, when one of
# them says another version.
#   cmake -DVERSION=1.2.0 -DCHANGELOG=debian/changelog -DMANPAGE=nemori.6
#         -DMETAINFO=nemori.metainfo.xml [-DPLAYER=path/to/nemori] -P check-version.cmake

set(problems "")
macro(expect what found)
  if(NOT "${found}" STREQUAL "${VERSION}")
    string(APPEND problems "\n  ${what} says \"${found}\"")
  endif()
endmacro()

# The newest entry is the first line: "nemori (1.2.0) unstable; urgency=medium". A Debian
# revision ("-2") or an epoch ("1:") is the package's own and is left out.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
string(REGEX MATCH "^nemori \\(([0-9]+:)?([^ )-]+)(-[^ )]+)?\\) " matched "${first}")
expect("${CHANGELOG}, the newest entry," "${CMAKE_MATCH_2}")

# .TH NEMORI 6 "2026-12-23" "nemori 1.2.0" "Games Manual"
file(STRINGS "${MANPAGE}" th REGEX "^\\.TH ")
string(REGEX MATCH "\"nemori ([^\"]*)\"" matched "${th}")
expect("${MANPAGE}, in .TH," "${CMAKE_MATCH_1}")

# The newest release comes first.
file(READ "${METAINFO}" metainfo)
string(REGEX MATCH "<release [^>]*version=\"([^\"]*)\"" matched "${metainfo}")
expect("${METAINFO}, in its first <release>," "${CMAKE_MATCH_1}")

if(PLAYER)
  execute_process(COMMAND "${PLAYER}" --version OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  string(REGEX REPLACE "^nemori " "" said "${said}")
  expect("${PLAYER} --version (status ${status})" "${said}")
endif()

if(problems)
  message(FATAL_ERROR "the version is ${VERSION} (CMakeLists.txt), but:${problems}")
endif()
message(STATUS "version ${VERSION} everywhere")
