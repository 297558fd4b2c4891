# Text files as Windows programs read them: CRLF line ends, and a readme or
# notices file (.txt) UTF-8 with a byte order mark, without which older
# Notepads read UTF-8 (ムーノ, 灯火) as the ANSI code page, all on one line.
# A batch file (.cmd) gets no mark: cmd.exe would take it for part of the
# first command.
#   windows_text(SOURCE DESTINATION)   (in a build, or in cmake -P)
function(windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(mark "")
  if(destination MATCHES "\\.txt$")
    string(ASCII 239 187 191 mark)
  endif()
  file(WRITE ${destination} "${mark}${text}")
endfunction()
