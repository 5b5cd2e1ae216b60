// Numbers of the dialogs and controls of the dialog manager's tests.
#pragma once

#define IDD_EVERY 100
#define IDD_PLAIN 101
#define IDC_NAME_LABEL 10
#define IDC_NAME 11
#define IDC_PASSWORD_LABEL 12
#define IDC_PASSWORD 13
#define IDC_COPIES 14
#define IDC_SERIAL 15
#define IDC_PAPER 20
#define IDC_A4 21
#define IDC_B5 22
#define IDC_LETTER 23
#define IDC_DUPLEX 24
#define IDC_MANUAL 25
#define IDC_TRAYS 30
#define IDC_MODEL 31
#define IDC_SWATCH 32
#define IDC_PICTURE 33
#define IDC_LINE 34
#define IDC_JOBS 35
#define IDC_HIDDEN 36
