// Communication-break switching: one step of the sequence that brings a silent receiver into a
// known state (the port's own baud, a line break, or a request its family answers).
#include "TrimblePort.h"

#include "TSIPFormat.h"

void CTrimblePort::vBreakFor(int ms) {
    // The calling thread is held for the whole break, and the line is released before returning.
    SetCommBreak(m_hComm);
    Sleep(static_cast<DWORD>(ms));
    ClearCommBreak(m_hComm);
}

// Alternates the port between 9600 (toggle was set) and 38400 (toggle was clear).
void CTrimblePort::vBaudToggle() {
    if (m_uBaudToggle) {
        m_uBaudToggle = 0;
        bChangeBaudrate(9600);
    } else {
        m_uBaudToggle = 1;
        bChangeBaudrate(38400);
    }
}

// Performs a single step per call and keeps no step counter, so the caller must pass rising
// numbers. Steps without a case do nothing and simply let time pass.
void CTrimblePort::SwitchCommBreak(GPSOEMTYPE type, BYTE step) {
    switch (type) {
    case GPS_TRIMBLE:
    case GPS_TRIMBLE_5700:
    case GPS_TRIMBLE_5800:
        // Acts on steps 0, 8, 16 and so on; the steps between leave the receiver time to answer.
        if (step % 8 == 0) {
            bChangeBaudrate(9600);
            vBreakFor(500);
        }
        break;

    case GPS_OEM4:
        // The breaks here span calls: set in step 1 and cleared in step 2, set in 8 and cleared in
        // 9, so their length is the caller's interval between steps. Leaving out a clearing step
        // would hold the line in break. The rate changes only once the write buffer is empty, so
        // pending bytes are not sent at the wrong speed.
        switch (step) {
        case 0:
            if (bWaitWriteBufferEmpty()) {
                bChangeBaudrate(38400);
                vSendTarvelString(GPS_NONE, "ST,B1");
            }
            break;
        case 1:
            if (bWaitWriteBufferEmpty()) {
                bChangeBaudrate(9600);
                vSendTarvelString(GPS_NONE, "ST,B1");
            }
            if (bWaitWriteBufferEmpty()) SetCommBreak(m_hComm);
            break;
        case 2:
        case 9: ClearCommBreak(m_hComm); break;
        case 8: SetCommBreak(m_hComm); break;
        case 10:
            vWriteToPort("fix none\r\n");
            vWriteToPort("log versionb\r\n");
            break;
        default: break;
        }
        break;

    case GPS_CMC:
        switch (step) {
        case 0:
            vSendTarvelString(GPS_NONE, "ST,B1");
            bWaitWriteBufferEmpty();
            vWriteToPortNMEA("$PMCAG,000,6");
            break;
        case 1: {
            const char data[] = {static_cast<char>(0xA0)};
            vSendCMCCMD(0x6E, 0, 1, data, 0, GPS_CMC);
            break;
        }
        case 2: vSendCMCCMD(0x2D, 0, 0, nullptr, 0, GPS_CMC); break;
        case 3: vSendCMCCMD(0x14, 1, 0, nullptr, 0, GPS_CMC); break;
        case 4: vSendCMCCMD(0x21, 1, 0, nullptr, 0, GPS_CMC); break;
        default: break;
        }
        break;

    case GPS_TSIP:
        // On every fourth step the TSIP request is issued before the rate change below. Control
        // then runs on into the Thales case, so this type walks through the same rates and also
        // sends the Thales query.
        if (step % 4 == 0) {
            TSIPPKT packet {};
            CTSIPFormat::cmd_0x8E7B(&packet);
            vSendTSIPCmd(&packet, 0);
        }
        [[fallthrough]];
    case GPS_THALES: {
        static const UINT kRates[] = {38400, 9600, 19200, 57600, 115200, 4800, 300, 600, 1200, 2400};
        // The table has ten rates; from step 10 on the query is repeated at the rate already set.
        if (step <= 9) bChangeBaudrate(kRates[step]);
        vWriteThalesCmd("$PASHQ,PRT");
        bWaitWriteBufferEmpty();
        break;
    }

    case GPS_OWN40: vFindNearGPS(0xFFFF); break;

    case GPS_OWNOEM4_BT:
    case GPS_OWNOEM4:
        // Only GPS_OWNOEM4 changes the baud rate; the _BT type goes straight to the request in
        // step 2. Since the toggle is kept in the port, the next round tries the other rate.
        if (type == GPS_OWNOEM4 && step == 1) {
            vBaudToggle();
            vSendTarvelString(GPS_NONE, "ST,B0");
            bWaitWriteBufferEmpty();
        } else if (step == 2) {
            m_nStoredType = type;
            vSendTarvelRKCmd(type, 192, 0);
        }
        break;

    case GPS_JI:
        // Steps 0 to 3 try one rate each. Any later step stays at 9600 and sends "ST,B1" ahead of
        // the query, waiting for it to leave first.
        if (step <= 3) {
            static const UINT kRates[] = {19200, 38400, 57600, 4800};
            bChangeBaudrate(kRates[step]);
            vWriteToPort("$JI\r\n");
            bWaitWriteBufferEmpty();
        } else {
            bChangeBaudrate(9600);
            vSendTarvelString(GPS_NONE, "ST,B1");
            bWaitWriteBufferEmpty();
            vWriteToPort("$JI\r\n");
        }
        break;

    default: break;  // 9, 11, 12 and the rest
    }
}

// The CMC counterpart of SwitchCommBreak: step 0 prepares the link and steps 1 to 5 send one
// request each, with the type passed on to vSendCMCCMD.
void CTrimblePort::SwitchCommBreakHP(GPSOEMTYPE type, BYTE step) {
    switch (step) {
    case 0:
        // Only GPS_OWNCMC alternates the port's rate, once per pass through step 0; GPS_OWNCMC2
        // gets just the two requests below at the current rate.
        if (type == GPS_OWNCMC) {
            vBaudToggle();
            vSendTarvelString(GPS_NONE, "ST,B0", 50);
        } else if (type == GPS_CMC) {
            vSendTarvelString(GPS_NONE, "ST,B1");
        }
        bWaitWriteBufferEmpty();
        if (type == GPS_OWNCMC || type == GPS_OWNCMC2) {
            vSendTarvelString(type, "RG,B200");
            vSendTarvelString(type, "SD");
        }
        break;
    case 1: vSendCMCCMD(0x2D, 0, 0, nullptr, 0, type); break;
    case 2: vSendCMCCMD(0x14, 1, 0, nullptr, 0, type); break;
    case 3: vSendCMCCMD(0x21, 1, 0, nullptr, 0, type); break;
    case 4: vSendCMCCMD(0x16, 1, 0, nullptr, 0, type); break;
    case 5: {
        const char data[] = {0x00};
        vSendCMCCMD(0x17, 1, 1, data, 0, type);
        break;
    }
    default: break;
    }
}
