# expect(text where): the test fails unless `where` holds `text`.
function(expect text where)
  string(FIND "${where}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${text}\" in: ${where}")
  endif()
endfunction()
