# The link to the panel: frames, the serial and USB links, the exchanges and transfers, all without
# widgets (panel_link), and the transfer window (panel_link_ui).
find_path(LIBUSB0_INCLUDE_DIR usb.h REQUIRED)
find_library(LIBUSB0_LIBRARY NAMES usb REQUIRED)

add_library(panel_link STATIC
    Trame.cpp
    PanelProtocol.cpp
    LinkWaits.cpp
    com232.cpp
    SerialPorts.cpp
    LibUsbBus.cpp
    TUSB.cpp
    PanelExchange.cpp
    ImageHeader.cpp
    TelechargeSession.cpp
)
target_include_directories(panel_link PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(panel_link PRIVATE ${LIBUSB0_INCLUDE_DIR})
target_link_libraries(panel_link PUBLIC store langtext Qt6::Core PRIVATE ${LIBUSB0_LIBRARY})

add_library(panel_link_ui STATIC EditTelecharge.cpp)
target_link_libraries(panel_link_ui PUBLIC panel_link Qt6::Widgets)
