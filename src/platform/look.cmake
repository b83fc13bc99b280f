# The look: colour scheme, theme, icons and the widget kit.
add_library(mirvo_look STATIC
  hct.cpp hct.h
  tonal_palette.cpp tonal_palette.h
  color_scheme.cpp color_scheme.h
)
target_include_directories(mirvo_look PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(mirvo_look PUBLIC Qt6::Widgets)
