// Drawing our sprites and texts on an SFML render target (shared by the real and the offscreen window).
#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "platform/Color.h"
#include "platform/HiddenQuads.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sfml_render {

// One frame's drawing, recorded as it is asked for and drawn on the target at the frame's end. Consecutive
// sprites of one texture (and of one blending: an image with no transparent pixel, drawn with an opaque tint,
// needs none) make one vertex run, drawn in one call: the drawing order is unchanged, the number of
// draw calls falls to the number of texture changes. A frame recorded exactly like the last one drawn on the
// same target (same background, views, vertices, textures and texts, bit for bit) is not drawn again: the
// target still holds that very picture, so a still scene costs no drawing at all.
// Sprites wholly hidden by opaque sprites drawn after them are left out when the frame is drawn: the pixels
// they would have drawn are all replaced, so the picture is the same without them.
class FrameRecord {
public:
    // Starts recording a frame cleared to `background`, seen through the view last set.
    void Begin(Color background);
    void SetView(const View& view);
    void Draw(const Sprite& sprite);
    void Draw(const Text& text);
    // Ends the frame: draws it on the target unless the target already shows it. True when it was drawn.
    bool End();
    // Ends the frame by drawing it on `other`, a target that keeps nothing from one frame to the next (a
    // window's back buffer): it is always drawn there. The record's own target does not show it until Redraw.
    void EndOn(sf::RenderTarget& other);
    // Draws the last frame ended on the record's own target when that target does not show it yet (it was
    // ended with EndOn). True when it was drawn.
    bool Redraw();
    // Draws on `target`, made anew `width` x `height`: it shows nothing recorded, and its view is the whole of it.
    void Reset(sf::RenderTarget& target, unsigned width, unsigned height);

private:
    enum class Kind { View, Sprites, Text };
    struct Op {
        Kind kind;
        size_t first = 0, count = 0;         // a run's vertices, or the index of a view or a text
        std::shared_ptr<GpuTexture> texture; // held so that no other texture can take its address meanwhile
        bool opaque = false;                 // drawn without blending: opaque pixels, untinted or opaquely tinted
        bool operator==(const Op& o) const {
            return kind == o.kind && first == o.first && count == o.count && texture == o.texture && opaque == o.opaque;
        }
    };
    // Kept from frame to frame, so that finding hidden quads does not allocate once the buffers have grown.
    struct Culling {
        hidden_quads::HiddenQuads quads;
        std::vector<hidden_quads::QuadRun> runs;         // the sprite runs, with the view each is drawn through
        std::vector<sf::Vertex> kept;                    // the vertices of the quads drawn
        std::vector<std::pair<size_t, size_t>> keptRuns; // for each op, its first vertex and count in `kept`
    };
    struct Frame {
        Color background;
        std::vector<Op> ops;
        size_t opCount = 0; // ops used this frame: the vector is kept, not shrunk
        std::vector<sf::Vertex> vertices;
        size_t vertexCount = 0;
        std::vector<View> views;
        std::vector<Text> texts;
        size_t textCount = 0;
        // For each quad (6 vertices), the opaque parts of its texture region when its tint is opaque, else null.
        std::vector<const hidden_quads::OpaqueParts*> quadParts;
        bool SameAs(const Frame& o) const;
        Op& Push(Kind kind);
        // The quads wholly hidden by later ones on `target`; false when there are none.
        bool FindHidden(const sf::RenderTarget& target, Culling& culling) const;
        void DrawOn(sf::RenderTarget& target, Culling& culling) const;
    };
    // The frame recorded becomes the last one ended.
    void Ended();
    sf::RenderTarget* target_ = nullptr;
    Frame frame_, shownFrame_;
    Culling culling_;
    View view_;
    bool begun_ = false;
    bool shown_ = false; // the target shows shownFrame_
    bool ended_ = false; // shownFrame_ holds a frame
};

// On (the default), a frame recorded like the last one drawn is not drawn again; off, every frame is drawn
// (to compare the two, in tests and benchmarks).
void ReuseUnchangedFrames(bool on);
// On (the default), sprites wholly hidden by opaque ones drawn after them are not drawn; off, every sprite is
// drawn (to compare the two, in tests and benchmarks).
void CullHiddenSprites(bool on);
// How many sprites have been left out as hidden since the program started.
uint64_t HiddenSpritesLeftOut();

void DrawText(sf::RenderTarget& target, const Text& text);
sf::View ToSfmlView(const View& view);

// The default font of texts: "DejaVu Sans" found through fontconfig once; nullptr when there is none.
const sf::Font* DefaultFont();

} // namespace sfml_render
