// Font style and alignment choices of CFontEdit and CFontStatic.
#pragma once

enum FontStyle { FS_BOLD = 1, FS_ITALIC = 2, FS_UNDERLINED = 3, FS_STRIKETHROUGH = 4, FS_ANTIALIAS = 5, FS_NORMAL = 0 };
enum AlignStyle { FS_LEFT = 0, FS_CENTER = 1, FS_RIGHT = 2 };
