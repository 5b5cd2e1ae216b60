// Resource numbers of the model status window. Status texts, advice, short texts and sounds are
// addressed through the status table by number; the numbers named here are used directly.
#pragma once

// Main window menu and accelerators, and the commands they carry.
#define IDM_PSW_MAIN 100
#define IDA_PSW_MAIN 150
#define IDM_PAUSE 111
#define IDM_RESUME 112
#define IDM_CANCEL 113
#define IDM_REPRINT 114
#define IDM_CONFIGURATION 115
#define IDM_NOTIFICATION 116
#define IDM_WARMUP 117
#define IDM_HELP_MODE 118
#define IDM_HELP_CONTENTS 141
#define IDM_VERSION 142
#define IDC_PRINTING_DETAILS 609
#define IDC_SENDING_DETAILS 615

#define IDS_PSW_TITLE 1001            // "Inkwarden PSW - " + printer name
#define IDS_REPRINT_ERROR_TITLE 1002  // no text: only the printer name follows
#define IDS_HELP_NO_MEMORY 2003
#define IDS_HELP_NOT_INSTALLED 2004

// Message frame fragments.
#define IDS_FORM_DATA_DISCARDED 1304
#define IDS_SEE_HELP 1305
#define IDS_DRIVER_NOT_SUPPORTED 1310
#define IDS_PORT_NOT_SUPPORTED 1311
#define IDS_PRINTER_FOLDER 1312
#define IDS_PRINT_MANAGER 1313
// Paper fragments, by status 19, 20, 21: both names, source only, size only, neither.
#define IDS_NOPAPER_BOTH 1321
#define IDS_WRONGPAPER_BOTH 1322
#define IDS_PAPERSIZE_BOTH 1323
#define IDS_NOPAPER_SOURCE 1324
#define IDS_WRONGPAPER_SOURCE 1325
#define IDS_PAPERSIZE_SOURCE 1326
#define IDS_NOPAPER_SIZE 1327
#define IDS_WRONGPAPER_SIZE 1328
#define IDS_PAPERSIZE_SIZE 1329
#define IDS_NOPAPER_NEITHER 1330  // no text
#define IDS_WRONGPAPER_NEITHER 1331
#define IDS_PAPERSIZE_NEITHER 1332
// The no-cassette sources of status 14 use the source-only fragment of status 19.
#define IDS_SOURCES_PREFIX IDS_NOPAPER_SOURCE

// Naming tables.
#define IDS_SOURCE_HOPPER1 1401
#define IDS_SOURCE_HOPPER2 1402
#define IDS_SOURCE_HOPPER3 1403
#define IDS_SOURCE_TRAY 1406
#define IDS_KIND_STANDARD 1421
#define IDS_KIND_HOPPER250 1422
#define IDS_KIND_HOPPER500 1423
#define IDS_KIND_FOURTH 1424  // no text
#define IDS_KIND_TRAY 1426    // no text
#define IDS_UNKNOWN 1428
#define IDS_PAPER_A3 1431
#define IDS_PAPER_A4 1432
#define IDS_PAPER_A4_LANDSCAPE 1433
#define IDS_PAPER_A5 1434
#define IDS_PAPER_B4 1435
#define IDS_PAPER_B5 1436
#define IDS_PAPER_LETTER 1437
#define IDS_PAPER_POSTCARD 1438
#define IDS_PAPER_REPLY_POSTCARD 1439
#define IDS_PAPER_ENVELOPE 1440
#define IDS_LEVEL_UNKNOWN 1441
#define IDS_LEVEL_100 1442
#define IDS_LEVEL_50 1443
#define IDS_LEVEL_25 1444
#define IDS_LEVEL_EMPTY 1445
#define IDS_LEVEL_NO_CASSETTE 1446
#define IDS_LEVEL_PRESENT 1447
#define IDS_WARMUP_REMAINS 1448
#define IDS_JAM_AT 1449
#define IDS_LIST_SEPARATOR 1450
#define IDS_JAM_BODY 1451
#define IDS_JAM_FEED 1452
#define IDS_JAM_DUPLEX 1453
#define IDS_COVER_PRINTER 1454
#define IDS_COVER_DUPLEX 1455
#define IDS_COVER_OPEN 1456
#define IDS_MEMORY_STANDARD 1457
#define IDS_MEMORY_ADDED 1458

// Toner variants for printers that take toner separately from the drum.
#define IDS_TONER_LOW_STOPPED_SEPARATE 5027
#define IDS_TONER_LOW_SEPARATE 5041
#define IDS_ADVICE_TONER_STOPPED_SEPARATE 5227
#define IDS_ADVICE_TONER_SEPARATE 5241

// Sounds outside the status table.
#define IDS_SOUND_START 5651
#define IDS_SOUND_RESUME 5652
#define IDS_SOUND_DONE 5653
#define IDS_SOUND_STOP 5654

// The job area (panes): dialog 600, the printing document on the left, the sending one on the
// right, and the line between them. 609 and 615 are the list buttons above.
#define IDD_JOB_AREA 600
#define IDC_PRINTING_TITLE 601
#define IDC_PRINTING_NAME_LABEL 602
#define IDC_PRINTING_NAME 603
#define IDC_PRINTING_OWNER_LABEL 604
#define IDC_PRINTING_OWNER 605
#define IDC_PRINTING_PAGES_LABEL 606
#define IDC_PRINTING_PAGES 607
#define IDC_PRINTING_PAGES_UNIT 608
#define IDC_SENDING_TITLE 610
#define IDC_SENDING_NAME_LABEL 611
#define IDC_SENDING_NAME 612
#define IDC_SENDING_OWNER_LABEL 613
#define IDC_SENDING_OWNER 614
#define IDC_JOB_SEPARATOR 616

// The document lists: the printing list (701) of the printer queue and the sending list (711) of
// the spooler queue, their columns and the states of their rows.
#define IDD_PRINTING_LIST 701
#define IDC_PRINTING_LIST 702
#define IDD_SENDING_LIST 711
#define IDC_SENDING_LIST 712
#define IDS_COLUMN_DOCUMENT 1131
#define IDS_COLUMN_OWNER 1132
#define IDS_COLUMN_STATE 1135
#define IDS_STATE_SENDING 1136
#define IDS_STATE_SEND_WAITING 1137
#define IDS_STATE_RECEIVING 1138
#define IDS_STATE_WAITING 1139
#define IDS_STATE_PRINTING 1140

// The notification settings dialog.
#define IDD_NOTIFICATION 500
#define IDC_OPTION_PANES_GROUP 501
#define IDC_OPTION_TOOLBAR 502
#define IDC_OPTION_VISUAL 503
#define IDC_OPTION_JOBS 504
#define IDC_OPTION_STATUSBAR 505
#define IDC_OPTION_SOUND_GROUP 506
#define IDC_OPTION_SOUND_ALL 507
#define IDC_OPTION_SOUND_ERRORS 508
#define IDC_OPTION_SOUND_NONE 509
#define IDC_OPTION_ANIMATION 510
#define IDC_OPTION_TOPMOST 511

// Naming of the configuration dialog.
#define IDS_DUPLEX_UNIT 1410
#define IDS_NONE 1427
#define IDS_PRESENT 1429

// The reprint dialog (520): the spool files, what to delete, the page range, the copies and the
// picture of collated copies (20000) or not (20001).
#define IDD_REPRINT 520
#define IDC_SPOOL_LABEL 521
#define IDC_SPOOL_NAME 522
#define IDC_SPOOL_LIST 523
#define IDC_DELETE_AFTER 524
#define IDC_DELETE_SPOOL 525
#define IDC_RANGE_GROUP 526
#define IDC_RANGE_ALL 527
#define IDC_RANGE_PAGES 528
#define IDC_FROM_LABEL 529
#define IDC_FROM_PAGE 530
#define IDC_FROM_SPIN 531
#define IDC_TO_LABEL 532
#define IDC_TO_PAGE 533
#define IDC_TO_SPIN 534
#define IDC_COPIES_GROUP 535
#define IDC_COPIES_LABEL 536
#define IDC_COPIES 537
#define IDC_COPIES_SPIN 538
#define IDC_COLLATE 539
#define IDC_COLLATE_PICTURE 540
#define IDB_COLLATED 20000
#define IDB_NOT_COLLATED 20001
#define IDS_COLUMN_PAGES 1128
#define IDS_COLUMN_TOTAL_PAGES 1133
#define IDS_COLUMN_TIME 1134

// The reprint progress window (550) and the reprint error dialog (652).
#define IDD_REPRINT_PROGRESS 550
#define IDC_PROGRESS_TEXT 551
#define IDD_REPRINT_ERROR 652
#define IDC_REPRINT_ERROR_HELP 653

// The configuration dialog (560).
#define IDD_CONFIGURATION 560
#define IDC_CONFIG_FRAME 559
#define IDC_SOURCES_TITLE 561
#define IDC_HOPPER1_LABEL 563
#define IDC_HOPPER2_LABEL 564
#define IDC_HOPPER3_LABEL 565
#define IDC_TRAY_LABEL 566
#define IDC_HOPPER1_VALUE 571
#define IDC_HOPPER2_VALUE 572
#define IDC_HOPPER3_VALUE 573
#define IDC_TRAY_VALUE 574
#define IDC_OPTIONS_TITLE 581
#define IDC_OPTIONS_VALUE 582
#define IDC_MEMORY_TITLE 591
#define IDC_MEMORY_VALUE 592

// The version (650), authority (670) and warm-up error (690) dialogs.
#define IDD_VERSION 650
#define IDC_VERSION_LINE 651
#define IDD_AUTHORITY 670
#define IDC_AUTHORITY_ICON 671
#define IDD_WARMUP_ERROR 690
#define IDC_WARMUP_ERROR_ICON 691

// Texts of the reprint dialogs.
#define IDS_SPOOL_DELETED 1501
#define IDS_PAGES_OUTSIDE_TOTAL 1502
#define IDS_PAGES_REVERSED 1503
#define IDS_COPIES_OUT_OF_RANGE 1504
#define IDS_REPRINT_REFUSED 1505
#define IDS_DELETE_QUESTION 1506
#define IDS_DELETE_REFUSED 1507
#define IDS_PREPARING 1508
#define IDS_NOT_PREPARED 1509
