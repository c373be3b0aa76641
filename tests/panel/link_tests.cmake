# The link to the panel: frames, exchanges, the serial and USB links, the simulated panel.
solvane_add_test(NAME link_tests
    SOURCES
        link/TrameTest.cpp
        link/PanelExchangeTest.cpp
        link/SerialLinkTest.cpp
        link/SerialPortsTest.cpp
        link/UsbLinkTest.cpp
        link/TelechargeSessionTest.cpp
        link/LinkTestSupport.cpp
    LIBS panel_link panelsim_lib testsupport)

# The transfer window, offscreen, against the simulated panel.
solvane_add_test(NAME link_window_tests
    SOURCES
        link/EditTelechargeTest.cpp
        link/LinkTestSupport.cpp
    LIBS panel_link_ui panelsim_lib testsupport)
