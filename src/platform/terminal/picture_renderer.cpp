// libchafa prints its rows one below the other, separated by newlines; each row is moved to the
// placement's column here, so that the picture can stand anywhere and nothing scrolls.
#include "platform/terminal/picture_renderer.h"

#include <chafa.h>

#include <memory>

namespace txr {
namespace {

template <typename T, void (*release)(T*)>
struct Releaser {
  void operator()(T* object) const { release(object); }
};
using CanvasConfig = std::unique_ptr<ChafaCanvasConfig, Releaser<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, Releaser<ChafaSymbolMap, chafa_symbol_map_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Releaser<ChafaCanvas, chafa_canvas_unref>>;
using TermInfo = std::unique_ptr<ChafaTermInfo, Releaser<ChafaTermInfo, chafa_term_info_unref>>;

ChafaPixelMode pixelModeOf(PictureProtocol protocol) {
  switch (protocol) {
    case PictureProtocol::Sixels: return CHAFA_PIXEL_MODE_SIXELS;
    case PictureProtocol::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PictureProtocol::Iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case PictureProtocol::Symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The 256-colour mode leaves out the first 16, which each terminal colours its own way. Eight
// colours hold only two greys, which mixing the others in dithers no better than the two
// tones of a terminal without colours: its own colours, and reverse video.
ChafaCanvasMode canvasModeOf(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Xterm256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::Ansi16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::Ansi8:
    case ColourDepth::Monochrome: break;
  }
  return CHAFA_CANVAS_MODE_FGBG_BGFG;
}

SymbolMap symbolMapOf(SymbolSet symbols) {
  SymbolMap map(chafa_symbol_map_new());
  if (symbols == SymbolSet::ConsoleBlocks) {
    for (const gunichar symbol : {U' ', U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2590'}) {
      chafa_symbol_map_add_by_range(map.get(), symbol, symbol);
    }
  } else {
    // Blocks rather than braille, whose patterns many terminal fonts lack.
    chafa_symbol_map_add_by_tags(
        map.get(), static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_BLOCK));
  }
  return map;
}

std::string cursorTo(unsigned row, unsigned column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

std::string pictureBytes(const GreyImage& image, const PictureOutput& output, const PicturePlacement& placement,
                         CellPixels cell) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const std::uint8_t grey : image.pixels) rgb.insert(rgb.end(), {grey, grey, grey});

  const CanvasConfig config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), static_cast<gint>(placement.columns), static_cast<gint>(placement.rows));
  chafa_canvas_config_set_cell_geometry(config.get(), static_cast<gint>(cell.width), static_cast<gint>(cell.height));
  chafa_canvas_config_set_pixel_mode(config.get(), pixelModeOf(output.protocol));
  const bool pixels = output.protocol != PictureProtocol::Symbols;
  chafa_canvas_config_set_canvas_mode(config.get(), pixels ? CHAFA_CANVAS_MODE_TRUECOLOR : canvasModeOf(output.colours));
  if (!pixels && canvasModeOf(output.colours) == CHAFA_CANVAS_MODE_FGBG_BGFG) {
    // In two tones the greys are dithered; the contrast stretch libchafa would do first takes
    // the black around the picture for its darkest tone and makes the whole picture white.
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_DIFFUSION);
  }
  const SymbolMap symbols = symbolMapOf(output.symbols);
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  chafa_canvas_config_set_fg_color(config.get(), 0xFFFFFF);
  chafa_canvas_config_set_bg_color(config.get(), 0x000000);
  // The picture is drawn once per showing: the most careful choice of symbols costs little.
  chafa_canvas_config_set_work_factor(config.get(), 1.0F);

  const Canvas canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, rgb.data(), static_cast<gint>(image.width),
                               static_cast<gint>(image.height), static_cast<gint>(image.width * 3));
  // The fallback sequences are xterm's, which every protocol above is written in.
  const TermInfo termInfo(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  GString* printed = chafa_canvas_print(canvas.get(), termInfo.get());

  std::string out = "\x1b[0m" + cursorTo(placement.row, placement.column);
  unsigned row = placement.row;
  for (gsize i = 0; i < printed->len; ++i) {
    if (printed->str[i] == '\n') {
      out += cursorTo(++row, placement.column);
    } else {
      out += printed->str[i];
    }
  }
  g_string_free(printed, TRUE);
  out += "\x1b[0m";
  return out;
}

}  // namespace txr
