# The desktop game: an SDL window around the same engine and game the headless runner uses.
add_executable(holdline src/app/desktop_main.cpp)
target_link_libraries(holdline PRIVATE holdline_boot)

# Smoke test of the real window under a virtual display, when one can be started.
find_program(XVFB_RUN xvfb-run)
if(HOLDLINE_BUILD_TESTS AND XVFB_RUN)
  add_test(NAME DesktopSmoke.OpensTheTitleScreenAndQuitsCleanly
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
            $<TARGET_FILE:holdline> --data-dir ${CMAKE_BINARY_DIR}/desktop-smoke-data --quit-after 2)
  set_tests_properties(DesktopSmoke.OpensTheTitleScreenAndQuitsCleanly PROPERTIES
    # X and D-Bus client libraries keep allocations until exit; they are not ours to chase.
    TIMEOUT 60 ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  # The window's own event handling needs a real display; elsewhere its tests skip.
  add_test(NAME DesktopWindow.WheelEventsBecomeInputNotches
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
            $<TARGET_FILE:holdline_tests> --gtest_filter=WindowWheel.*)
  set_tests_properties(DesktopWindow.WheelEventsBecomeInputNotches PROPERTIES
    TIMEOUT 60 ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
endif()
