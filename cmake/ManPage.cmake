# Writes reversi.1.gz: the usage that `reversi help` prints, set as a man page,
# so the text lives in one place (the program).
#
#   cmake -DREVERSI=<built reversi> -DOUTPUT=<.../reversi.1.gz> -DVERSION=1.2.3 -P ManPage.cmake
execute_process(COMMAND ${REVERSI} help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR usage STREQUAL "")
  message(FATAL_ERROR "${REVERSI} help failed (${status})")
endif()
# roff: backslashes are escapes, and a line starting with . or ' a request.
macro(roff_escape var)
  string(REPLACE "\\" "\\e" ${var} "${${var}}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" ${var} "${${var}}")
endmacro()
# Each command's own usage (`reversi help COMMAND`), in the overview's order.
string(REGEX MATCHALL "\n  [a-z]+  " listed "${usage}")
set(commands_text "")
foreach(line ${listed})
  string(STRIP "${line}" command)
  execute_process(COMMAND ${REVERSI} help ${command} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${REVERSI} help ${command} failed (${status})")
  endif()
  roff_escape(text)
  string(APPEND commands_text ".SS ${command}\n.nf\n${text}.fi\n")
endforeach()
roff_escape(usage)
string(REGEX REPLACE "\n$" "" usage "${usage}")
set(page ".TH REVERSI 1 \"\" \"reversi ${VERSION}\" \"User Commands\"
.SH NAME
reversi \\- play, referee and serve the Reversi engine plug-ins
.SH SYNOPSIS
.B reversi
[\\fB\\-\\-plugins\\fR \\fIDIR\\fR]... \\fICOMMAND\\fR ...
.br
.B reversi \\-\\-version
.SH DESCRIPTION
.B reversi
loads Reversi (Othello) engines, plug-in libraries of the Rvs interface
(\\fI.rvs\\fR) or the zug interface (\\fI.zug\\fR), each in a worker process of
its own, and plays, referees and serves them.
.SH USAGE
.nf
${usage}
.fi
.SH COMMANDS
${commands_text}.SH OPTIONS
.TP
.BI \\-\\-plugins \" DIR\"
Search \\fIDIR\\fR for plug-ins named without a path, before the other folders;
may be given more than once.
.TP
.B \\-\\-version
Print the version and the source revision of the program.
.SH ENVIRONMENT
.TP
.B REVERSI_PLUGIN_PATH
Colon-separated folders searched for plug-ins after those given with
\\fB\\-\\-plugins\\fR.
.SH FILES
.TP
.I <prefix>/lib/reversi/plugins/
The installed plug-ins, searched last (found relative to the program).
.TP
.I <prefix>/libexec/reversi/reversi-worker
The program each worker process runs.
")
get_filename_component(dir ${OUTPUT} DIRECTORY)
get_filename_component(stem ${OUTPUT} NAME_WLE)
file(WRITE ${dir}/${stem} "${page}")
execute_process(COMMAND gzip -9nf ${dir}/${stem} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed")
endif()
