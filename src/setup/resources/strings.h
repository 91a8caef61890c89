// Ids of the string table in setup.rc.
#pragma once

enum StringId : unsigned {
  IDS_INF_EXT = 300,            // ".INF"
  IDS_COPYING = 304,            // "Setup is copying file(s)..."
  IDS_DISKS = 305,              // "disks"
  IDS_SECTIONS = 306,           // "sections"
  IDS_LISTBOX_KEY = 308,        // "data.listbox"
  IDS_MODIFYAUTOEXEC_KEY = 309, // "data.modifyautoexec"
  IDS_SHORTNAME_KEY = 310,      // "data.shortname"
  IDS_PROGMAN_GROUPS = 311,     // "progman.groups"
  IDS_PROPOSED_AUTOEXEC = 312,
  IDS_CURRENT_AUTOEXEC = 313,
  IDS_CONFIRM_EXIT = 314,
  IDS_AUTOEXEC_SAVED = 317,
  IDS_FILTERS = 323,            // "filters"
  IDS_NEWAUTO = 324,            // "NEWAUTO.BAT"
  IDS_CAPTION_KEY = 325,        // "dialog.caption"
  IDS_README_KEY = 326,         // "data.readme"
  IDS_VIEW_README = 327,
  IDS_BUILDING_GROUP = 329,
  IDS_WININI = 330,             // "win.ini"
  IDS_SAVE = 331,               // "Save"
  IDS_SAVE_COPY_QUESTION = 332,
  IDS_OLD_EXT = 333,            // ".OLD"
  IDS_LOW_MEMORY = 337,
  IDS_INSTALLS_IN = 338,
  IDS_COMPLETE_KEY = 339,       // "dialog.complete"
  IDS_DESTINATIONS = 340,       // "destinations"
  IDS_FILTERS_PREFIX = 341,     // "filters:"
  IDS_PROTECT = 342,            // "protect"
  IDS_OVERWRITE_PROTECTED = 343,
  IDS_EXECUTABLE_KEY = 344,     // "data.executable"
  IDS_NOTEPAD_CMD = 345,        // "NOTEPAD %s"
  IDS_EXIT_HINT = 346,
  IDS_SELECT = 347,             // "select"
  IDS_ONE_INSTANCE = 348,
  IDS_OUT_OF_SPACE = 500,
  IDS_REAL_MODE = 501,
  IDS_CANNOT_CREATE_DIR = 502,
  IDS_CANNOT_COPY_SECTION = 503,
  IDS_CANNOT_RENAME = 505,
  IDS_CANNOT_APPEND = 506,
  IDS_NO_INF = 507,
  IDS_NOT_ENOUGH_SPACE = 508,
  IDS_NO_ACCESS = 509,
  IDS_CANNOT_WRITE_AUTOEXEC = 510,  // "Error: Setup cannot write %s.  ..." (sysedit)
  IDS_TOO_MANY_SELECTED = 511,  // "... at most %d of the listed items ..." (setupdlg)
  IDS_NO_MEMORY = 512,          // no memory for the component array (setupdlg)
  IDS_DOS_ERROR = 20000,        // "DOS Error #%d"; 20000 + code for the known codes
};
