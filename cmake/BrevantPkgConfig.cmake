# pkg-config splits the values of a .pc file at blanks and reads a backslash
# as the escape of the character after it, so paths are written escaped.
function(brevant_pc_escape variable value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE " " "\\ " value "${value}")
  string(REPLACE "\t" "\\\t" value "${value}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()
