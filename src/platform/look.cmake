# The look: colour scheme, theme, icons and the widget kit.
add_library(mirvo_look STATIC
  hct.cpp hct.h
  tonal_palette.cpp tonal_palette.h
  color_scheme.cpp color_scheme.h
  colors.h
  system_dark_mode.cpp system_dark_mode.h
  theme.cpp theme.h
  look_style.cpp look_style.h
  toolkit_texts.cpp toolkit_texts.h
  icons.cpp icons.h
  woff.cpp woff.h
  widgets/button.cpp widgets/button.h
  widgets/card.cpp widgets/card.h
  widgets/choice_chip.cpp widgets/choice_chip.h
  widgets/confirm_dialog.cpp widgets/confirm_dialog.h
  widgets/dialog_overlay.cpp widgets/dialog_overlay.h
  widgets/date_picker.cpp widgets/date_picker.h
  widgets/date_picker_dialog.cpp widgets/date_picker_dialog.h
  widgets/day_button.cpp widgets/day_button.h
  widgets/divider.cpp widgets/divider.h
  widgets/dropdown_field.cpp widgets/dropdown_field.h
  widgets/floating_action_button.cpp widgets/floating_action_button.h
  widgets/flow_layout.cpp widgets/flow_layout.h
  widgets/form_sheet.cpp widgets/form_sheet.h
  widgets/icon_badge.cpp widgets/icon_badge.h
  widgets/icon_button.cpp widgets/icon_button.h
  widgets/message_bar.cpp widgets/message_bar.h
  widgets/modal_overlay.cpp widgets/modal_overlay.h
  widgets/navigation.cpp widgets/navigation.h
  widgets/navigation_item.cpp widgets/navigation_item.h
  widgets/paint_helpers.cpp widgets/paint_helpers.h
  widgets/progress_ring.cpp widgets/progress_ring.h
  widgets/qr_code_view.cpp widgets/qr_code_view.h
  widgets/refresh_scroll_area.cpp widgets/refresh_scroll_area.h
  widgets/segmented_button.cpp widgets/segmented_button.h
  widgets/switch.cpp widgets/switch.h
  widgets/text_field.cpp widgets/text_field.h
)
target_include_directories(mirvo_look PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(mirvo_look PUBLIC Qt6::Widgets PRIVATE PkgConfig::qrencode)

# The desktop portal tells Linux desktops' dark-mode setting; Windows has its own setting.
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET Qt6::DBus AND NOT WIN32)
  target_sources(mirvo_look PRIVATE portal_color_scheme.cpp portal_color_scheme.h)
  target_link_libraries(mirvo_look PRIVATE Qt6::DBus)
  target_compile_definitions(mirvo_look PRIVATE MIRVO_HAVE_DBUS)
endif()

# The icon fonts (outlined for every icon, regular for the selected navigation destination)
# and their codepoints, from the pinned npm package that scripts/bootstrap unpacks.
set(mirvo_icons_dir ${PROJECT_SOURCE_DIR}/third_party/material-icons/package)
if(NOT EXISTS ${mirvo_icons_dir}/iconfont/material-icons-outlined.woff)
  message(FATAL_ERROR "Icon font missing: run scripts/bootstrap")
endif()
set_source_files_properties(
  ${mirvo_icons_dir}/iconfont/material-icons-outlined.woff PROPERTIES QT_RESOURCE_ALIAS material-icons-outlined.woff)
set_source_files_properties(
  ${mirvo_icons_dir}/iconfont/material-icons.woff PROPERTIES QT_RESOURCE_ALIAS material-icons.woff)
set_source_files_properties(
  ${mirvo_icons_dir}/css/_codepoints.scss PROPERTIES QT_RESOURCE_ALIAS codepoints.scss)
qt_add_resources(mirvo_look mirvo_icons
  PREFIX /mirvo/icons
  FILES
    ${mirvo_icons_dir}/iconfont/material-icons-outlined.woff
    ${mirvo_icons_dir}/iconfont/material-icons.woff
    ${mirvo_icons_dir}/css/_codepoints.scss
)
