# The look: colour scheme, theme, icons and the widget kit.
add_library(mirvo_look STATIC
  color_scheme.cpp color_scheme.h
)
target_include_directories(mirvo_look PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(mirvo_look PUBLIC Qt6::Widgets)
