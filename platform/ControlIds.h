#pragma once
// The numbers the form's controls and the menu commands go by, shared by the
// core (which addresses controls through IFormControls) and the window (which
// builds the form and the menus).
namespace tarvo::ids {

// ---- form controls ----------------------------------------------------------
constexpr int kSpinRecord = 1014;       // record selector's arrows
constexpr int kEditRecord = 1015;       // record number
constexpr int kEditTestMass = 1019;     // "试验质量"
constexpr int kEditStartFloor = 1020;   // " 出发楼层"
constexpr int kEditTargetFloor = 1021;  // "目的楼层"
constexpr int kEditCoefZ = 1024;        // "传感器系数Z"
constexpr int kEditGravity = 1025;      // "重力加速度"
constexpr int kEditCoefX = 1026;        // "传感器系数X"
constexpr int kEditCoefY = 1027;        // "传感器系数Y"
constexpr int kEditTestDate = 1047;
constexpr int kGraphFrame = 1059;     // the graph's frame
constexpr int kEditFilterZ = 1085;    // "Z轴滤波"
constexpr int kEditFilterXYZ = 1105;  // "XYZ振动滤波"
constexpr int kEditModel = 1106;
constexpr int kEditMaker = 1107;
constexpr int kButtonStartStop = 1109;  // "开始" / "结束"
constexpr int kLegendSpeed = 1125;      // "V:1.0m/s"
constexpr int kLegendAcc = 1126;        // "A:1.0m/s2"
constexpr int kLegendVib = 1127;        // "Axyz:4.0cm/s2"

// ---- the form's captions, frames and logo -----------------------------------
constexpr int kGroupParameters = 1087;  // "试验参数"
constexpr int kLabelTestMass = 1063;
constexpr int kLabelStartFloor = 1064;
constexpr int kLabelTargetFloor = 1065;
constexpr int kLabelFilterZ = 1067;
constexpr int kLabelFilterXYZ = 1086;
constexpr int kLabelCoefZ = 1068;
constexpr int kLabelGravity = 1069;
constexpr int kLabelCoefX = 1070;
constexpr int kLabelCoefY = 1071;
constexpr int kLogo = 1060;
constexpr int kGroupResults = 1084;  // "试验结果"
// The row captions beside the graph.
constexpr int kCaptionSpeedAcc = 1180;  // "VA"
constexpr int kCaptionAccZ = 1174;      // "Az"
constexpr int kCaptionAccX = 1175;      // "Ax"
constexpr int kCaptionAccY = 1176;      // "Ay"

// ---- the result panel ---------------------------------------------------------
// Its rows top to bottom: a caption each (three are the headings of the
// vibration rows), and beside most of them a figure value, a unit and the
// unit's superscript "2". The mode decides what each row means.
constexpr int kPanelCaptions[17] = {1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138,
                                    1139, 1140, 1141, 1142, 1143, 1144, 1145, 1146};
constexpr int kPanelValues[14] = {1110, 1111, 1112, 1113, 1114, 1115, 1116,
                                  1117, 1118, 1119, 1120, 1121, 1122, 1123};
constexpr int kPanelUnits[14] = {1147, 1148, 1150, 1151, 1152, 1153, 1154,
                                 1155, 1156, 1157, 1158, 1159, 1160, 1161};
constexpr int kPanelSuperscripts[12] = {1162, 1163, 1164, 1165, 1166, 1167,
                                        1168, 1169, 1170, 1171, 1172, 1173};

// ---- commands ---------------------------------------------------------------
constexpr int kCmdBasicParameters = 32779;
constexpr int kCmdPrintCurrent = 32781;
constexpr int kCmdPrintAll = 32782;
constexpr int kCmdPrepareRecord = 32789;
constexpr int kCmdStartTest = 32790;
constexpr int kCmdPrintAllData = 32792;
constexpr int kCmdRecalculate = 32793;
constexpr int kCmdModeRide = 32804;
constexpr int kCmdModeMetering = 32805;
constexpr int kCmdModeFall = 32808;
// Commands with a handler that does nothing.
constexpr int kCmdUnused[] = {32784, 32785, 32786, 32787, 32788, 32794};
// COM1..COM9 in menu order: 32795, 32796, 32803, 32797 .. 32802.
constexpr int kCmdComPorts[10] = {0, 32795, 32796, 32803, 32797, 32798, 32799, 32800, 32801, 32802};
constexpr int kCmdFileNew = 57600;
constexpr int kCmdFileOpen = 57601;
constexpr int kCmdFileSave = 57603;
constexpr int kCmdFileSaveAs = 57604;
constexpr int kCmdPrintSetup = 57606;
constexpr int kCmdPrint = 57607;
constexpr int kCmdPrintDirect = 57608;
constexpr int kCmdPrintPreview = 57609;
constexpr int kCmdRecentFile = 57616;  // 57616..57619
constexpr int kCmdEditCopy = 57634;
constexpr int kCmdDeleteRecord = 57635;
constexpr int kCmdEditPaste = 57637;
constexpr int kCmdUndoRecording = 57643;
constexpr int kCmdAppAbout = 57664;
constexpr int kCmdAppExit = 57665;
constexpr int kCmdHelp = 57667;
constexpr int kCmdHelpShiftF1 = 57669;  // Shift+F1
constexpr int kCmdHelpF1 = 57670;       // F1
constexpr int kCmdNextPane = 57680;
constexpr int kCmdPrevPane = 57681;
constexpr int kCmdToolBar = 59392;
constexpr int kCmdStatusBar = 59393;

}  // namespace tarvo::ids
