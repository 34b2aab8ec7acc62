# SPDX-License-Identifier: MIT
# Installation and the optional tools.

option(NEMORI_TOOLS "Build the artwork generator (target artgen_run re-renders art/)" OFF)
if(NEMORI_TOOLS)
  add_subdirectory(tools/artgen)
endif()
