// Installs the archive screens: the three date selection screens and the charts they open.
#pragma once

// The handlers the three date selection screens share: 1017, 1020, 1021..1026, 301..304,
// 401..404 and cm_RedrawCalendar.
void InstallDateSelection();
// The selection screen behind main button 1004 and the Frequency Chart it opens.
void InstallFrequencyChart();
// The selection screen behind main button 1007 and the Trend Graph it opens.
void InstallTrendGraph();
// The selection screen behind main button 1006; the entry layer registers its follow-on screen.
void InstallEntryDateSelect();
