#include "KeyEchoFirmware.h"

#include "NutAssembler.h"

namespace quillet::test {
namespace {

// Power-up (carry set at address 0, as after a reset, or after powering off with the display
// dark) switches the display on and clears it. Every wake then goes through the keyboard:
// with a key present its code is read and shown, the key's release is acknowledged (reset,
// then check, which starts the debounce), and the processor powers off. A key that is down
// again when powering off wakes it at once at address 0, with the display still on, so the
// display is never re-initialised once it shows a code.
//
// Each hexadecimal digit's seven segments come from three tables of one word per digit value,
// read with cxisa: the word's digits 2..0 are rotated to the register digits that drive the
// segments (see the wiring of positions 9 and 10) and ORed into the new register 10.
constexpr std::string_view keyEchoSource = R"(
        .org 0
        jc cold             ; power-up, or woken after powering off with the display dark
scan:   ?key                ; a key counts while down, or released and not yet acknowledged
        jnc sleep
        selp
        c=0 w
        ramsel              ; register 0; wrreg sets the low four address bits
        c=key               ; scan code in C[4..3]
        n=c                 ; N: low digit in C[3]
        rcr 1
        m=c                 ; M: high digit in C[3]
        a=0 w               ; A collects the new register 10
        c=m
        pt=6
        ldc 0
        ldc 1
        ldc 0               ; C[6..3] = 0x0100 + high digit
        call pattern
        rcr 4               ; word digits 0-2 to register digits 10-12 (position 9)
        c=c|a
        a=c w
        c=m
        pt=6
        ldc 0
        ldc 1
        ldc 2               ; 0x0120 + high digit
        call pattern
        rcr 6               ; word digit 0 to register digit 8 (bottom bar of position 9)
        c=c|a
        a=c w
        c=n
        pt=6
        ldc 0
        ldc 1
        ldc 1               ; 0x0110 + low digit
        call pattern
        rcr 2               ; word digits 0-1 to register digits 12-13 (position 10)
        c=c|a
        a=c w
        c=n
        pt=6
        ldc 0
        ldc 1
        ldc 2               ; 0x0120 + low digit
        call pattern
        rcr 4               ; word digit 0 to register digit 10 (bottom bar of position 10)
        c=c|a
        wrreg 10
        c=0 w
        wrreg 9             ; nothing else lit
release: kbreset            ; a released key is acknowledged here
        ?key                ; still down: carry; acknowledged: the debounce starts
        jc release
sleep:  off                 ; next key, or a key already down again, restarts at 0

cold:   dispoff             ; display on without blinking
        disptog
        c=0 w
        ramsel
        wrreg 9
        wrreg 10
        go scan

; C = the table word at the address in C[6..3], every other digit 0.
pattern: cxisa
        c=0 m
        c=0 s
        rtn

; Position 9 without its bottom bar: register digit 12 in word digit 2, digit 11 in digit 1.
        .org 0x100
        .word 0x2F0         ; 0
        .word 0x220         ; 1
        .word 0x390         ; 2
        .word 0x3A0         ; 3
        .word 0x360         ; 4
        .word 0x1E0         ; 5
        .word 0x1F0         ; 6
        .word 0x2A0         ; 7
        .word 0x3F0         ; 8
        .word 0x3E0         ; 9
        .word 0x3F0         ; A
        .word 0x170         ; b
        .word 0x0D0         ; C
        .word 0x330         ; d
        .word 0x1D0         ; E
        .word 0x1D0         ; F

; Position 10 without its bottom bar: register digit 13 in word digit 1, digit 12 in digit 0.
        .org 0x110
        .word 0x0BC         ; 0
        .word 0x088         ; 1
        .word 0x0E4         ; 2
        .word 0x0E8         ; 3
        .word 0x0D8         ; 4
        .word 0x078         ; 5
        .word 0x07C         ; 6
        .word 0x0A8         ; 7
        .word 0x0FC         ; 8
        .word 0x0F8         ; 9
        .word 0x0FC         ; A
        .word 0x05C         ; b
        .word 0x034         ; C
        .word 0x0CC         ; d
        .word 0x074         ; E
        .word 0x074         ; F

; Bottom bar of either position: mask 2 of one register digit.
        .org 0x120
        .word 2             ; 0
        .word 0             ; 1
        .word 2             ; 2
        .word 2             ; 3
        .word 0             ; 4
        .word 2             ; 5
        .word 2             ; 6
        .word 0             ; 7
        .word 2             ; 8
        .word 2             ; 9
        .word 0             ; A
        .word 2             ; b
        .word 2             ; C
        .word 2             ; d
        .word 2             ; E
        .word 0             ; F
)";

} // namespace

std::string_view KeyEchoFirmware::source() {
    return keyEchoSource;
}

std::vector<uint16_t> KeyEchoFirmware::image() {
    return assemble(keyEchoSource);
}

} // namespace quillet::test
