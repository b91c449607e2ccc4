cmake_policy(VERSION 3.20)
# Run at every build (packaging/version.cmake): writes the commit the sources
# are at into SORTIE, a source of the program that --version prints, and
# leaves the file alone when it has not changed, so that nothing is rebuilt.
#   cmake -DSOURCE=<clone> -DSORTIE=<file.cpp> -P commit.cmake
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
  RESULT_VARIABLE statut OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT statut EQUAL 0 OR commit STREQUAL "")
  # A copy of the sources without git's history.
  set(commit "unknown")
else()
  # Tracked files changed since that commit.
  execute_process(COMMAND git -C "${SOURCE}" diff --quiet HEAD --
    RESULT_VARIABLE modifie OUTPUT_QUIET ERROR_QUIET)
  if(NOT modifie EQUAL 0)
    string(APPEND commit "-modified")
  endif()
endif()
file(CONFIGURE OUTPUT "${SORTIE}" @ONLY CONTENT
"// Written at build time by packaging/commit.cmake.
namespace fm {
extern const char* const COMMIT;
const char* const COMMIT = \"@commit@\";
}  // namespace fm
")
