#pragma once

/// For the end of a run on the offscreen platform, before the application object goes. That platform's font database,
/// as it goes, lets go of fontconfig's configuration, which fontconfig loads first if nothing has used it yet: every
/// font cache of the system read at the end of a run that drew no text. This puts an empty configuration in its place,
/// for it to let go of; a loaded one goes at once.
void SwapInEmptyFontConfiguration();
