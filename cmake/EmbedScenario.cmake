# Writes a C++ source that holds the default scenario's files, in file-name order, so that the
# player carries its scenario inside the executable. Run with
#   cmake -DOUTPUT=<file.cpp> -DFILES=<a.play|b.play|...> -P EmbedScenario.cmake
# (the list is joined with '|' so that it survives the build tool's command line).

if(NOT OUTPUT)
  message(FATAL_ERROR "EmbedScenario: OUTPUT is not set")
endif()

set(files "")
if(FILES)
  string(REPLACE "|" ";" files "${FILES}")
  list(SORT files)
endif()

set(delimiter "scenario_file")
set(body "")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "EmbedScenario: ${file} contains the text )${delimiter}\" and cannot be embedded")
  endif()
  string(APPEND body "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(source "// Generated at build time from scenarios/default/*.play; edit those files, not this one.
#include \"app/DefaultScenario.h\"

namespace app {

std::span<const ScenarioFile> DefaultScenarioFiles() {
  static const ScenarioFile files[] = {
${body}    {\"\", \"\"},
  };
  // The last entry only keeps the array non-empty when there are no files.
  return std::span<const ScenarioFile>(files, std::size(files) - 1);
}

}  // namespace app
")

# Rewrite only when the text changed, so that an unchanged scenario recompiles nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
