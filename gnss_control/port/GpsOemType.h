// The receiver family code passed to the control, the decoders and the command builders.
#pragma once

enum GPSOEMTYPE : int {
    GPS_NONE = -1,            // a maker's command built for no particular receiver
    GPS_TRIMBLE = 0,
    GPS_OEM4 = 1,
    GPS_CMC = 2,
    GPS_TSIP = 3,
    GPS_OWN40 = 4,            // the maker's receivers spoken to with 0x40 frames
    GPS_OWNOEM4_BT = 5,       // the maker's OEM4-based receivers over two Bluetooth ports
    GPS_OWNOEM4 = 6,
    GPS_TRIMBLE_5700 = 7,     // answering "5700" or "SPS770" to a communication break
    GPS_TRIMBLE_5800 = 8,
    GPS_TYPE9 = 9,
    GPS_THALES = 10,
    GPS_OWNCMC = 11,          // the maker's CMC-based receivers
    GPS_OWNCMC2 = 12,
    GPS_JI = 13,              // a receiver answering "$JI"
};
