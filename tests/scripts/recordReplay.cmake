# Records a headless game, replays it, and checks that damaged recordings
# are refused: vellmor in ${VELLMOR}, the data files in ${DATA}, the events
# in ${SCRIPT}, a scratch folder ${WORK}.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB data ${DATA}/VELLMOR.*)
file(COPY ${data} DESTINATION ${WORK})

function(run expectedCode)
  execute_process(COMMAND ${VELLMOR} --headless ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expectedCode)
    message(FATAL_ERROR "vellmor ${ARGN} ended with ${code}, not ${expectedCode}: ${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

run(0 --seed 7 --script ${SCRIPT} --record game.rec --final-state recorded.sav)
file(READ ${WORK}/game.rec recording)
expect("version ${VERSION}\nseed 7\n" "${recording}")
string(REGEX MATCH "end [0-9]+ [0-9a-f]+\n$" ending "${recording}")
if(NOT ending)
  message(FATAL_ERROR "the recording does not end with its end line:\n${recording}")
endif()

run(0 --replay game.rec --final-state replayed.sav)
expect("as recorded" "${out}")
file(READ ${WORK}/recorded.sav recorded HEX)
file(READ ${WORK}/replayed.sav replayed HEX)
string(LENGTH "${replayed}" size)
if(NOT recorded STREQUAL replayed OR NOT size EQUAL 16064)
  message(FATAL_ERROR "the replay's final state (${size} hex digits) is not the recorded one")
endif()

# The taps quicker than a frame each walked the hero a step: without them
# the game ends elsewhere.
file(READ ${SCRIPT} keys)
string(REPLACE "Left" "F9" untapped "${keys}")  # F9 does nothing outside debug mode
file(WRITE ${WORK}/untapped.keys "${untapped}")
run(0 --seed 7 --script untapped.keys --final-state untapped.sav)
file(READ ${WORK}/untapped.sav untapped HEX)
# The hero's x: bytes 12 and 13 of the saved game, its Player record first.
string(SUBSTRING "${recorded}" 24 4 tappedX)
string(SUBSTRING "${untapped}" 24 4 untappedX)
if(tappedX STREQUAL untappedX)
  message(FATAL_ERROR "the taps quicker than a frame did not move the hero (x ${tappedX} either way)")
endif()

# In the window too (SDL's offscreen driver, in real time), to the same end.
# (SDL's driver libraries leave blocks that the leak checker cannot name.)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
                        ${VELLMOR} --replay game.rec --final-state windowed.sav
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the windowed replay ended with ${code}: ${out}${err}")
endif()
expect("as recorded" "${out}")
file(READ ${WORK}/windowed.sav windowed HEX)
if(NOT recorded STREQUAL windowed)
  message(FATAL_ERROR "the windowed replay's final state is not the recorded one")
endif()

# Cut short, from another version, a bad line, another ending.
string(REGEX REPLACE "end [0-9]+ [0-9a-f]+\n$" "" cut "${recording}")
file(WRITE ${WORK}/cut.rec "${cut}")
run(2 --replay cut.rec)
expect("cut.rec: line" "${err}")
expect("no end line" "${err}")

string(REPLACE "version ${VERSION}" "version 0.9" old "${recording}")
file(WRITE ${WORK}/old.rec "${old}")
run(2 --replay old.rec)
expect("old.rec: line 2: recorded by version 0.9" "${err}")

string(REPLACE "press Right" "press Sideways" bad "${recording}")
file(WRITE ${WORK}/bad.rec "${bad}")
run(2 --replay bad.rec)
expect("unknown key 'Sideways'" "${err}")

string(REGEX REPLACE "end ([0-9]+) [0-9a-f]+\n$" "end \\1 00000000\n" other "${recording}")
file(WRITE ${WORK}/other.rec "${other}")
run(4 --replay other.rec)
expect("NOT as recorded" "${out}")

# Another end tick is another ending too.
string(REGEX MATCH "end ([0-9]+) ([0-9a-f]+)\n$" ending "${recording}")
math(EXPR later "${CMAKE_MATCH_1} + 1")
string(REGEX REPLACE "end [0-9]+ ([0-9a-f]+)\n$" "end ${later} \\1\n" longer "${recording}")
file(WRITE ${WORK}/longer.rec "${longer}")
run(4 --replay longer.rec)
expect("NOT as recorded" "${out}")
expect("the recording ended at tick ${later}" "${out}")

# A recording only feeds input: a screenshot line added by hand is refused,
# and the file it names is left alone.
file(WRITE ${WORK}/victim.txt "keep me")
string(REGEX REPLACE "\nend " "\n1000000 shot victim.txt\nend " shooting "${recording}")
file(WRITE ${WORK}/shooting.rec "${shooting}")
run(2 --replay shooting.rec)
expect("shooting.rec: line" "${err}")
expect("a recording only feeds input" "${err}")
file(READ ${WORK}/victim.txt victim)
expect("keep me" "${victim}")

# A script's screenshots stay inside the current folder.
file(WRITE ${WORK}/outside.keys "10 shot ../outside.png\n")
run(2 --script outside.keys)
expect("outside.keys: line 1: shot writes only inside the current folder" "${err}")

# No file, a folder, a device or a pipe is no script or recording.
run(2 --replay "")
expect("--replay takes a file name" "${err}")
run(2 --script ${WORK})
expect("not a regular file" "${err}")
run(2 --replay /dev/zero)
expect("/dev/zero: not a regular file" "${err}")
execute_process(COMMAND mkfifo ${WORK}/pipe RESULT_VARIABLE made)
if(made EQUAL 0)
  run(2 --script pipe)
  expect("pipe: not a regular file" "${err}")
endif()

# What cannot be written is said, with the file and the reason, and the exit
# code says the output is incomplete.
run(5 --seed 7 --script ${SCRIPT} --record /dev/full)
expect("cannot write the recording /dev/full: No space left on device" "${out}")
run(5 --seed 7 --script ${SCRIPT} --final-state /dev/full)
expect("cannot write /dev/full: No space left on device" "${err}")
file(WRITE ${WORK}/shots.keys "10 shot missing/picture.png\n20 tap Space\n+80 tap Q\n+20 tap Enter\n")
run(5 --seed 7 --script shots.keys)
expect("could not write missing/picture.png: No such file or directory" "${out}")
