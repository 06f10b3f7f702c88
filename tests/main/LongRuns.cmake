# Read by CTest after the discovered tests: the thirty-minute autoplay runs take several minutes
# of wall time each (a debug build, more on a loaded machine), longer than the presets' limit.
foreach(seed 1 2 3)
  set_tests_properties(
    "Seeds/AutoplayLoopRun.ForThirtyMinutesThePlayerLivesOnTheIslandBuildsCraftsAndSleeps/Seed${seed}"
    PROPERTIES TIMEOUT 1200)
endforeach()
