# Read by CTest after the discovered tests: the autoplay's long runs take minutes of wall time
# each (a debug build; more on a loaded machine, where the thirty-minute runs share it with the
# ten-minute ones), longer than the presets' limit.
foreach(seed 1 2 3)
  set_tests_properties(
    "Seeds/AutoplayLoopRun.ForThirtyMinutesThePlayerLivesOnTheIslandBuildsCraftsAndSleeps/Seed${seed}"
    PROPERTIES TIMEOUT 1200)
endforeach()
foreach(seed 4 5)
  set_tests_properties("Seeds/AutoplayRun.TheScriptedPlayerKeepsToTheIslandForTenMinutes/Seed${seed}"
    PROPERTIES TIMEOUT 600)
endforeach()
set_tests_properties("AutoplaySleeper.AtNightfallTheScriptedPlayerSleepsInTheBagAndWakesInTheMorning"
  PROPERTIES TIMEOUT 600)
