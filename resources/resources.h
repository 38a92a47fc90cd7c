#pragma once

// Registers the bitmaps, icon, cursor and stored layouts, which live in a static library.
void loadQuillsongResources();
