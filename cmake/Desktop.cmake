# The desktop game: an SDL window around the same engine and game the headless runner uses.
add_executable(holdline src/app/desktop_main.cpp)
target_link_libraries(holdline PRIVATE holdline_boot)
