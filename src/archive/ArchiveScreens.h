// Installs the archive screens: the three date selection screens and the charts they open.
#pragma once

// The selection screens behind main buttons 1004, 1006 and 1007; the Frequency Chart and the
// Trend Graph as follow-on screens of states 5 and 8; the handlers of 1017, 1020, 1021..1026, 301..304, 401..404 and
// cm_RedrawCalendar. The Enter New Data screen installs itself for state 7.
void InstallArchiveScreens();
