# The game played to the end: the committed winning recording replays to its
# recorded end with the chalice home, and the bot wins two fresh games, whose
# recordings replay too. vellmor in ${VELLMOR}, the bot in ${BOT}, the data
# files in ${DATA}, the recording in ${REPLAY}, a scratch folder ${WORK}.
# The fresh seeds change every day (VELLMOR_BOT_SEEDS in the environment
# picks them, to play a failing day again).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB data ${DATA}/VELLMOR.*)
file(COPY ${data} DESTINATION ${WORK})

function(run expectedCode)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  message(STATUS "${out}${err}")
  if(NOT code EQUAL expectedCode)
    message(FATAL_ERROR "${ARGN} ended with ${code}, not ${expectedCode}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

# Replays `recording` headless; it must end as recorded, with the chalice home.
function(replayWon recording)
  run(0 ${VELLMOR} --headless --replay ${recording} --final-state final.sav)
  expect("as recorded" "${out}")
  run(0 ${BOT} --won final.sav)
  file(REMOVE ${WORK}/VELLMOR.SAV ${WORK}/final.sav)
endfunction()

if(MODE STREQUAL "replay")
  replayWon(${REPLAY})
  return()
endif()

set(seeds "$ENV{VELLMOR_BOT_SEEDS}")
if(NOT seeds)
  string(TIMESTAMP now "%s" UTC)
  math(EXPR day "${now} / 86400")
  math(EXPR other "${day} + 40000")
  set(seeds ${day} ${other})
endif()
foreach(seed ${seeds})
  message(STATUS "the bot plays seed ${seed}")
  # About 6000 frames win a game; ten times that is a game gone wrong.
  run(0 ${BOT} --data ${WORK} --seed ${seed} --frames 60000 --record fresh-${seed}.rec)
  expect("seed ${seed} won" "${out}")
  replayWon(fresh-${seed}.rec)
endforeach()
