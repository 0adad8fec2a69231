#pragma once

// Makes every log area (the main window's and the step window's) known to
// assistive technology as a read-only text named "Ход сортировки", whose
// characters, lines and ranges come from the log's record and whose marks
// are bold and underline attributes. Installing it a second time does
// nothing.
void InstallLogAccessibility();
