// The OpenGL 3.3 backend: carries out a frame plan. Every GL call of the renderer is in this
// file and GlShaders.cpp.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlShaders.h"

namespace bd {

namespace {

// How many frames a cached mesh or texture may go unused. evict() looks on every 60th frame and
// tests for strictly more, so an entry goes 121 to 180 frames after its last use: last used in
// frame 59 it goes in 180, last used in frame 60 it goes in 240.
constexpr std::uint64_t kEvictAfterFrames = 120;

// The GPU copy of one mesh, kept in meshes_ under the mesh's id. `version` is compared with the
// mesh's own to decide on a new upload, a `vao` of 0 marks an entry the map has just created, and
// `lastUsed` is the frame_ of the last lookup.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
};

// The GPU side of one Texture, either an uploaded image or a render target. For an image fbo and
// depth stay 0, which is why they are tested before being deleted.
struct GpuTexture {
    // Weak, so the cache does not keep a texture alive. It also tells whether the address used as
    // the map's key still belongs to the same texture.
    std::weak_ptr<Texture> owner;
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0;  // render targets
    int width = 0, height = 0;
    std::uint32_t version = 0;
    // The sampling settings as last applied; a difference from the texture's own makes texture()
    // upload again.
    bool smooth = true;
    bool repeat = false;
    bool broken = false;  // the driver refused to draw into it at this size
    std::uint64_t lastUsed = 0;
};

struct Stream {  // a vertex and index buffer refilled every frame
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// A framebuffer with a colour and a depth buffer of one size, made on first use and
// remade when the size changes.
struct ColourAndDepth {
    // The three names are made together, so fbo alone tells whether they exist.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Binds it at that size; false (and a message naming `what`) when the driver refuses it.
    bool bind(int w, int h, const char* what) {
        // The names are generated once; a new size only replaces the storage behind them.
        if (!fbo || width != w || height != h) {
            if (!fbo) {
                glGenFramebuffers(1, &fbo);
                glGenRenderbuffers(1, &color);
                glGenRenderbuffers(1, &depth);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            width = w;
            height = h;
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::error(Log::cat("renderer: cannot make a ", w, "x", h, " ", what));
                // Forgets the size so that the next call tries again instead of passing the
                // incomplete framebuffer off as usable.
                width = height = 0;
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return true;
    }

    void release() {
        if (!fbo) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
};

// Uniform locations of a lit program. The order of the fields must match the list in init(), which
// fills them by position. GL ignores a write to location -1, so a uniform that a program lacks
// does no harm.
struct LitUniforms {
    GLint model, normalMatrix, viewProjection, shadowMatrix, baseColor, emission, texture,
        shadowMap, shadowOn, shadowStrength, shadowTexel, toSun, sunColor, ambient, cameraPosition,
        fogOn, fogRange, fogColor;
};

// Describes Vertex to the bound vertex array as attributes 0 to 4. Each pointer call records the
// buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex array and its buffer must both be
// bound first, as mesh() does. The colour bytes are normalised: 255 reaches the shader as 1.0.
void vertexLayout() {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(Vertex, emission));
}

// Points attributes 5 to 13 of the bound vertex array at the instances in the bound buffer,
// one step per instance: the model matrix (four columns), the normal matrix (three), the
// colour and the emission.
void instanceLayout() {
    const GLsizei stride = sizeof(Instance);
    for (int c = 0; c < 4; ++c) {
        // A matrix takes one attribute per column. Column 2 of the model is attribute 7, 32 bytes
        // into the matrix.
        const GLuint at = 5 + c;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(offsetof(Instance, model) + c * sizeof(Vec4)));
        // A divisor of 1 moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(at, 1);
    }
    for (int c = 0; c < 3; ++c) {
        // Columns here are three packed floats, so column 2 is attribute 11, 24 bytes in.
        const GLuint at = 9 + c;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)(offsetof(Instance, normalMatrix) + c * sizeof(Vec3)));
        glVertexAttribDivisor(at, 1);
    }
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(Instance, color));
    glVertexAttribDivisor(12, 1);
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(Instance, emission));
    glVertexAttribDivisor(13, 1);
}

// Draws frame plans through one GL context. The first execute() sets everything up with init();
// each frame then runs the shadow pass, the views in plan order, the scaling to the screen and the
// UI, and ends with evict(). The caches meshes_ and textures_ are filled on demand by the drawing
// methods. A failed setup is final: failed_ stays set and later frames return at once.
class GlBackend : public RenderBackend {
public:
    // Makes no GL calls, so the context need not be current yet.
    GlBackend(std::shared_ptr<GlContextState> ctx, bool offscreen)
        : ctx_(std::move(ctx)), offscreen_(offscreen) {}
    ~GlBackend() override;

    // True until setup has failed, so also before the first frame.
    bool drawsPixels() const override { return !failed_; }
    void execute(const FramePlan& plan) override;
    bool readScreen(Image& out) override;
    void setOwnScreen(bool on) override { ownScreenAsked_ = on; }
    // Waits until the GPU has completed the commands issued so far; does nothing before the first
    // frame or after a failed setup.
    void finish() override {
        if (ready_ && !failed_ && current()) glFinish();
    }

private:
    bool current();
    bool init();
    void release();
    GpuMesh* mesh(const std::shared_ptr<const Mesh>& m);
    void drawInstanced(const DrawItem& d, const GpuMesh& g);
    GLuint texture(const std::shared_ptr<Texture>& t);
    GpuTexture* renderTarget(const std::shared_ptr<Texture>& t);
    bool bindScreen(int width, int height);
    bool bindScene(const FramePlan& plan);
    void showScene(const FramePlan& plan);
    void shadowStorage(int size);
    void shadowPass(const FramePlan& plan);
    void drawView(const FramePlan& plan, const ViewPlan& view);
    void drawParticles(const ViewPlan& view, const Mat4& viewProjection);
    void drawUi(const FramePlan& plan);
    void readBack(const ViewPlan& view);
    void evict();

    // Chooses between screen_ and the window's framebuffer 0. bindScreen(), showScene() and
    // readScreen() each ask again, so the answer should stay the same from drawing a frame to
    // reading it.
    bool ownScreen() const { return offscreen_ || ownScreenAsked_; }

    std::shared_ptr<GlContextState> ctx_;
    bool offscreen_;
    bool ownScreenAsked_ = false;  // a window's backend drawing a picture larger than it
    // Set when setup is attempted, even if it fails, so that the destructor frees what was made.
    bool ready_ = false;
    bool failed_ = false;
    // Counts executed frames and stamps the cache entries.
    std::uint64_t frame_ = 0;

    GLuint lit_ = 0, depth_ = 0, particle_ = 0, ui_ = 0;
    GLuint litInstanced_ = 0, depthInstanced_ = 0;
    LitUniforms u_{}, iu_{};  // the lit program's and the instanced one's
    GLuint instanceVbo_ = 0;  // refilled for each instanced draw
    GLint depthInstancedVp_ = -1;
    GLint depthMvp_ = -1, particleVp_ = -1, uiScreen_ = -1, uiTexture_ = -1;
    GLuint white_ = 0;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 0;
    ColourAndDepth screen_;  // the offscreen context's screen
    ColourAndDepth scene_;   // the 3D view below full scale
    // Set once a frame has been carried through to its end; readScreen() refuses before that.
    bool haveScreen_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;  // the screen size of the last frame
    Stream particles_, uiStream_;
    // Grows to the largest particle count met so far and is shared by the views, as the index
    // pattern is the same for each.
    std::vector<std::uint32_t> quadIndices_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    // Keyed by address, which can be reused; GpuTexture::owner settles whose entry it is.
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Vertex> scratch_;
};

GlBackend::~GlBackend() {
    // Names can only be deleted in their own context. If that is gone or cannot be made current,
    // the deletes are skipped, as they could hit another context's objects.
    if (ready_ && current()) release();
}

// Must succeed before any GL call. A missing or dead context fails; one without a makeCurrent
// function is taken to be current already.
bool GlBackend::current() {
    if (!ctx_ || !ctx_->alive) return false;
    return !ctx_->makeCurrent || ctx_->makeCurrent();
}

// Builds the programs, buffers and fallback textures, once, from the first execute(). The error
// loop is bounded because glGetError clears one flag per call and a broken context may go on
// reporting errors. On false, whatever was already made is left for release().
bool GlBackend::init() {
    // Errors left behind by earlier users of the context are not ours.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
    lit_ = compileProgram(kLitProgram, false);
    depth_ = compileProgram(kDepthProgram, false);
    particle_ = compileProgram(kParticleProgram, false);
    ui_ = compileProgram(kUiProgram, false);
    litInstanced_ = compileProgram(kLitInstancedProgram, false);
    depthInstanced_ = compileProgram(kDepthInstancedProgram, false);
    if (!lit_ || !depth_ || !particle_ || !ui_ || !litInstanced_ || !depthInstanced_) return false;

    // The list must follow the order of the fields in LitUniforms.
    auto uniforms = [](GLuint program) {
        auto loc = [&](const char* n) { return glGetUniformLocation(program, n); };
        return LitUniforms{loc("uModel"),          loc("uNormalMatrix"), loc("uViewProjection"),
                           loc("uShadowMatrix"),   loc("uBaseColor"),    loc("uEmission"),
                           loc("uTexture"),        loc("uShadowMap"),    loc("uShadowOn"),
                           loc("uShadowStrength"), loc("uShadowTexel"),  loc("uToSun"),
                           loc("uSunColor"),       loc("uAmbient"),      loc("uCameraPosition"),
                           loc("uFogOn"),          loc("uFogRange"),     loc("uFogColor")};
    };
    u_ = uniforms(lit_);
    iu_ = uniforms(litInstanced_);
    depthMvp_ = glGetUniformLocation(depth_, "uLightModelViewProjection");
    depthInstancedVp_ = glGetUniformLocation(depthInstanced_, "uLightViewProjection");
    particleVp_ = glGetUniformLocation(particle_, "uViewProjection");
    uiScreen_ = glGetUniformLocation(ui_, "uScreen");
    uiTexture_ = glGetUniformLocation(ui_, "uTexture");
    // Uniform values stay with their program, so the sampler units are set just once: 0 for the
    // item's texture, 1 for the shadow map. drawView() binds to the same units.
    glUseProgram(lit_);
    glUniform1i(u_.texture, 0);
    glUniform1i(u_.shadowMap, 1);
    // An instance's own colours stand in for the item's.
    glUseProgram(litInstanced_);
    glUniform1i(iu_.texture, 0);
    glUniform1i(iu_.shadowMap, 1);
    glUniform4f(iu_.baseColor, 1, 1, 1, 1);
    glUniform3f(iu_.emission, 0, 0, 0);
    glGenBuffers(1, &instanceVbo_);
    glUseProgram(ui_);
    glUniform1i(uiTexture_, 0);

    // One white pixel, returned by texture() for a null or unusable texture, so that the draw code
    // needs no case without a texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowTex_);
    glGenFramebuffers(1, &shadowFbo_);
    shadowStorage(1);  // a valid depth texture to bind while shadows are off
    // shadowStorage() leaves the shadow framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    for (Stream* s : {&particles_, &uiStream_}) {
        glGenVertexArrays(1, &s->vao);
        glGenBuffers(1, &s->vbo);
        glGenBuffers(1, &s->ibo);
    }
    // A vertex array remembers its attribute pointers and its index buffer, but not the
    // GL_ARRAY_BUFFER binding. The draw methods therefore bind the vertex buffer again before
    // refilling it and get the index buffer along with the vertex array.
    glBindVertexArray(particles_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, particles_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particles_.ibo);
    const GLsizei ps = sizeof(ParticleVertex);
    // Attributes 0, 2 and 3 carry position, uv and colour as in vertexLayout(); the normal's
    // number 1 stays off.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, (void*)offsetof(ParticleVertex, position));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ps, (void*)offsetof(ParticleVertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, ps,
                          (void*)offsetof(ParticleVertex, color));
    glBindVertexArray(uiStream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiStream_.ibo);
    const GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, (void*)offsetof(UiVertex, color));
    glBindVertexArray(0);

    // The error flags were drained at the top, so an error found here comes from this setup.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::error(Log::cat("renderer: setting up OpenGL failed (error 0x", std::hex, err, ")"));
        return false;
    }
    return true;
}

// Needs the context current, which the destructor has checked. GL ignores deletes of name 0, so
// this also works after a setup that stopped halfway.
void GlBackend::release() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [p, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    textures_.clear();
    for (Stream* s : {&particles_, &uiStream_}) {
        glDeleteVertexArrays(1, &s->vao);
        glDeleteBuffers(1, &s->vbo);
        glDeleteBuffers(1, &s->ibo);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    screen_.release();
    scene_.release();
    glDeleteBuffers(1, &instanceVbo_);
    for (GLuint p : {lit_, depth_, particle_, ui_, litInstanced_, depthInstanced_}) {
        if (p) glDeleteProgram(p);
    }
}

// Returns the mesh's GPU copy, uploading it when new or changed, or null for a missing mesh or one
// without indices; callers skip those. The pointer survives later insertions, since unordered_map
// does not move its elements, and lasts until evict() or release() removes the entry.
GpuMesh* GlBackend::mesh(const std::shared_ptr<const Mesh>& m) {
    if (!m || m->indices.empty()) return nullptr;
    GpuMesh& g = meshes_[m->id()];
    g.lastUsed = frame_;
    // The same version means the buffers already hold this data.
    if (g.vao && g.version == m->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        vertexLayout();
    } else {
        // Binding the vertex array brings its index buffer back, but the vertex buffer must be
        // bound by hand. The attribute pointers refer to the buffer's name, so they stay valid
        // when its storage is replaced.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, m->vertices.size() * sizeof(Vertex), m->vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m->indices.size() * sizeof(std::uint32_t),
                 m->indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m->indices.size());
    g.version = m->version();
    return &g;
}

// Uploads the item's instances and draws the mesh once for each, with whichever program is in
// use (lit or shadow).
void GlBackend::drawInstanced(const DrawItem& d, const GpuMesh& g) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replacing the whole storage lets the driver keep the old data for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, d.instances.size() * sizeof(Instance), d.instances.data(),
                 GL_STREAM_DRAW);
    // These pointers live in the mesh's own vertex array, where vertexLayout() set up attributes 0
    // to 4 only.
    instanceLayout();
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(d.instances.size()));
}

// Returns the GL name to sample for a texture, uploading or creating it when needed. That work
// binds to unit 0 and changes the active unit, so callers bind the returned name themselves.
GLuint GlBackend::texture(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    auto it = textures_.find(t.get());
    // A freed texture's address may be reused by a new one: start over then.
    if (it != textures_.end() && it->second.owner.lock() != t) {
        glDeleteTextures(1, &it->second.texture);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        textures_.erase(it);
        it = textures_.end();
    }
    // A render target gives its colour buffer, made here if no camera has drawn into it yet.
    if (t->isRenderTarget()) {
        GpuTexture* g = renderTarget(t);
        return g ? g->texture : white_;
    }
    GpuTexture& g = it != textures_.end() ? it->second : textures_[t.get()];
    g.owner = t;
    g.lastUsed = frame_;
    const Image& img = t->image();
    // Four bytes per pixel: a 2x2 image must hold 16. The cast comes first so that the product is
    // not computed as int.
    bool valid = img.width > 0 && img.height > 0 &&
                 img.rgba.size() == static_cast<std::size_t>(img.width) * img.height * 4;
    // A change of filter or wrap mode alone also leads to a full upload below.
    if (g.texture && g.version == t->version() && g.smooth == t->smooth && g.repeat == t->repeat)
        return g.texture;
    if (!valid) {
        if (g.version != t->version()) {
            Log::warning(Log::cat("renderer: a texture of ", img.width, "x", img.height,
                                  " has no matching pixels; drawn plain"));
        }
        // Recording the version limits the warning to once per change of the image.
        g.version = t->version();
        return white_;
    }
    if (!g.texture) glGenTextures(1, &g.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would make the
    // texture incomplete, so a filter without them must be set.
    GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version();
    g.smooth = t->smooth;
    g.repeat = t->repeat;
    g.width = img.width;
    g.height = img.height;
    return g.texture;
}

// Finds or makes the framebuffer behind a render texture and remakes its storage when the size
// changes. Null means the driver refused this size; a new size is tried afresh.
GpuTexture* GlBackend::renderTarget(const std::shared_ptr<Texture>& t) {
    GpuTexture& g = textures_[t.get()];
    g.owner = t;
    g.lastUsed = frame_;
    const bool sameSize = g.width == t->width() && g.height == t->height();
    if (g.fbo && sameSize) return &g;
    if (g.broken && sameSize) return nullptr;  // reported once already
    g.broken = false;
    if (!g.texture) glGenTextures(1, &g.texture);
    if (!g.fbo) glGenFramebuffers(1, &g.fbo);
    if (!g.depth) glGenRenderbuffers(1, &g.depth);
    g.width = t->width();
    g.height = t->height();
    // Made while another pass may be drawing (a UI image of a camera that has not drawn
    // yet): put the framebuffer and scissor back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // Null pixels only reserve the storage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // glClear obeys the scissor box, and the UI pass may have one set, so the test is off while
    // the whole target is cleared.
    if (complete) {
        // Until its camera draws, the target shows nothing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::error(Log::cat("renderer: cannot draw into a ", g.width, "x", g.height, " texture"));
        // The texture and depth names are kept for a later attempt at another size. With fbo at 0
        // and `broken` set, further calls at this size return null without another message.
        glDeleteFramebuffers(1, &g.fbo);
        g.fbo = 0;
        g.broken = true;
        return nullptr;
    }
    return &g;
}

// Binds what counts as the screen: framebuffer 0 of the window, or screen_, whose refusal by the
// driver is the one way this returns false.
bool GlBackend::bindScreen(int width, int height) {
    if (!ownScreen()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    return screen_.bind(width, height, "screen");
}

// A scene size of zero or less counts as full scale. A 1280x720 scene on a 2560x1440 screen is
// scaled; equal sizes are not.
bool scaledScene(const FramePlan& plan) {
    return plan.sceneWidth > 0 && plan.sceneHeight > 0 &&
           (plan.sceneWidth != plan.width || plan.sceneHeight != plan.height);
}

// The screen cameras draw into the screen itself at full scale, and into a smaller picture of
// the scene's size below it.
bool GlBackend::bindScene(const FramePlan& plan) {
    if (!scaledScene(plan)) return bindScreen(plan.width, plan.height);
    return scene_.bind(plan.sceneWidth, plan.sceneHeight, "view");
}

// Scales the smaller picture up to fill the screen, smoothly.
void GlBackend::showScene(const FramePlan& plan) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    // The same choice as in bindScreen(), which must have run first so that screen_ exists at this
    // size.
    GLuint screen = ownScreen() ? screen_.fbo : 0;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
    // A blit obeys the scissor test too.
    glDisable(GL_SCISSOR_TEST);
    // Only colour is copied; the UI that follows draws without a depth test.
    glBlitFramebuffer(0, 0, plan.sceneWidth, plan.sceneHeight, 0, 0, plan.width, plan.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
}

// Carries out one plan. Shadows come first because the views sample the map, and the views follow
// in plan order so that a texture target is filled before a screen camera shows it. The UI goes
// last, on top and at the screen's own size.
void GlBackend::execute(const FramePlan& plan) {
    if (failed_ || !current()) return;
    if (!ready_) {
        // Set before init() so that setup is tried only once and the destructor cleans up after a
        // failure.
        ready_ = true;
        if (!init()) {
            Log::error("renderer: OpenGL could not be set up; nothing will be drawn");
            failed_ = true;
            return;
        }
    }
    // Advanced before any lookup, so that entries used in this frame carry its number.
    ++frame_;
    // The state is set anew each frame, since other users of the context may have changed it. The
    // depth mask must be on, or clearing the depth buffer would do nothing.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // A kept map is shown again as long as it has the size asked for.
    if (plan.shadow.enabled && (!plan.shadow.reuse || shadowSize_ != plan.shadow.size)) {
        shadowPass(plan);
    }

    const bool scaled = scaledScene(plan);
    const int sceneWidth = scaled ? plan.sceneWidth : plan.width;
    const int sceneHeight = scaled ? plan.sceneHeight : plan.height;
    // The first screen camera clears the whole picture; later ones draw over it.
    bool screenCleared = false;
    for (const ViewPlan& v : plan.views) {
        if (v.target) {
            GpuTexture* g = renderTarget(v.target);
            // A refused target costs only its own view.
            if (!g) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        } else {
            // A refused screen ends the frame here: no UI, and haveScreen_ and the frame size stay
            // as they were.
            if (!bindScene(plan)) return;
            if (!screenCleared) {
                glViewport(0, 0, sceneWidth, sceneHeight);
                glClearColor(plan.screenClear.r, plan.screenClear.g, plan.screenClear.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                screenCleared = true;
            }
        }
        drawView(plan, v);
        // Must follow the drawing directly, as glReadPixels takes its pixels from the framebuffer
        // still bound.
        if (v.target && plan.readBackTargets) readBack(v);
    }
    if (!bindScreen(plan.width, plan.height)) return;
    // screenCleared also tells that a screen camera drew. Without one, scene_ holds nothing of
    // this frame, so the screen is cleared below instead of being filled from it.
    if (screenCleared && scaled) showScene(plan);
    if (!screenCleared) {
        glViewport(0, 0, plan.width, plan.height);
        glClearColor(plan.screenClear.r, plan.screenClear.g, plan.screenClear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    drawUi(plan);
    haveScreen_ = true;
    frameWidth_ = plan.width;
    frameHeight_ = plan.height;
    // Runs last, when no pointer into the caches is in use any more.
    evict();
}

// Gives the shadow map new storage of size x size, losing its contents. It leaves the shadow
// framebuffer bound and texture unit 1 active.
void GlBackend::shadowStorage(int size) {
    shadowSize_ = size;
    {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Together with the compare mode, linear filtering can blend several depth comparisons and
        // so soften the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup returns the result of a comparison instead of a depth: it passes where the
        // reference is no farther than the stored surface.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        // There is no colour attachment. Unless the draw and read buffers are set to none, GL 3.3
        // regards such a framebuffer as incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
}

// Draws the casters' depth as seen from the sun. The instanced program gets the light's matrix
// once, as each instance brings its own model matrix; the plain one gets the combined matrix per
// caster.
void GlBackend::shadowPass(const FramePlan& plan) {
    const ShadowPlan& s = plan.shadow;
    if (shadowSize_ != s.size) shadowStorage(s.size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, s.size, s.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the sides facing the sun: the map keeps the nearest surface, and of a closed shape
    // that is always a sunlit side, so the sides turned away would only be drawn over (the
    // flat shapes, markings on the ground, face up into the sun). The offset keeps lit
    // surfaces from shadowing themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes depths away by 1.5 times the surface's slope plus 3 of the smallest resolvable depth
    // steps.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthInstanced_);
    glUniformMatrix4fv(depthInstancedVp_, 1, GL_FALSE, glm::value_ptr(s.lightViewProjection));
    glUseProgram(depth_);
    // The program in use, tracked to switch only when the kind of caster changes.
    GLuint program = depth_;
    for (const DrawItem& d : s.casters) {
        GpuMesh* g = mesh(d.mesh);
        if (!g) continue;
        const GLuint want = d.instances.empty() ? depth_ : depthInstanced_;
        if (want != program) {
            glUseProgram(want);
            program = want;
        }
        // The sun's view is not mirrored as the cameras' are: its front faces wind the other
        // way, and a mirrored placement turns them once more (instances share one placement's
        // handedness).
        const Mat4& placement = d.instances.empty() ? d.model : d.instances.front().model;
        // A negative determinant means a mirrored placement: a scale of (-1, 1, 1) gives -1 and
        // selects GL_CW.
        glFrontFace(glm::determinant(glm::mat3(placement)) < 0 ? GL_CW : GL_CCW);
        if (!d.instances.empty()) {
            drawInstanced(d, *g);
            continue;
        }
        Mat4 mvp = s.lightViewProjection * d.model;
        glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Left on, the offset would shift the depths of the views as well. Clockwise is the front face
    // of screen views.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
}

// Draws one camera's items and then its particles into the framebuffer that execute() has bound.
// Items keep the plan's order, which transparency depends on; only changes of program, blending,
// texture and shadow switch are sent to GL.
void GlBackend::drawView(const FramePlan& plan, const ViewPlan& v) {
    glViewport(v.x, v.y, v.width, v.height);
    // glClear ignores the viewport but obeys the scissor box, so a camera covering part of the
    // target clears only its part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glDepthMask(GL_TRUE);
    if (v.clearColor) {
        glClearColor(v.clear.r, v.clear.g, v.clear.b, v.clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Keeps the colours of earlier cameras and starts depth afresh, so this view draws over
        // them.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // Texture targets are drawn upside down so that their first row is the picture's top,
    // like every other image; mirroring turns the winding, so the front face turns with it.
    const bool flip = v.target != nullptr;
    Mat4 proj = v.projection;
    if (flip) proj = glm::scale(Mat4(1), Vec3(1, -1, 1)) * proj;
    const Mat4 vp = proj * v.view;
    const GLenum front = flip ? GL_CCW : GL_CW;
    const GLenum back = flip ? GL_CW : GL_CCW;

    // Maps clip coordinates from -1..1 to the map's 0..1: -1 becomes 0 and 1 becomes 1. glm takes
    // the values column by column, so the last four are the shift.
    const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    const Mat4 shadowMatrix = bias * plan.shadow.lightViewProjection;
    // The view's light, shadow and fog, the same for the plain and the instanced program.
    for (GLuint program : {litInstanced_, lit_}) {
        const LitUniforms& u = program == lit_ ? u_ : iu_;
        glUseProgram(program);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform1f(u.shadowStrength, plan.shadow.strength);
        // The width of one shadow texel in map coordinates, 1/1024 for a map of 1024.
        glUniform1f(u.shadowTexel, plan.shadow.size > 0 ? 1.0f / float(plan.shadow.size) : 0.0f);
        glUniform3fv(u.toSun, 1, glm::value_ptr(plan.toSun));
        glUniform3fv(u.sunColor, 1, glm::value_ptr(plan.sunColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(plan.ambient));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(v.cameraPosition));
        glUniform1f(u.fogOn, v.fog ? 1.0f : 0.0f);
        glUniform2f(u.fogRange, plan.fogStart, plan.fogEnd);
        glUniform3fv(u.fogColor, 1, glm::value_ptr(plan.fogColor));
        // Matches the start values of shadowOn below, so the first item of each program sends a
        // real 0 or 1.
        glUniform1f(u.shadowOn, -1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);

    // Starts from blending off and depth writes on, as execute() and the end of this method leave
    // them.
    bool blending = false;
    // A value that stands for no texture, so the first item binds its own.
    GLuint boundTexture = ~0u;
    // The loop above ends with lit_, so that is the program in use.
    GLuint program = lit_;
    float shadowOn[2] = {-1, -1};  // as last set in the plain and the instanced program
    for (const DrawItem& d : v.items) {
        GpuMesh* g = mesh(d.mesh);
        if (!g) continue;
        const bool instanced = !d.instances.empty();
        const GLuint want = instanced ? litInstanced_ : lit_;
        if (want != program) {
            glUseProgram(want);
            program = want;
        }
        const LitUniforms& u = instanced ? iu_ : u_;
        if (d.transparent != blending) {
            blending = d.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                // Colour is mixed by the source's alpha, while alpha adds up as coverage: 0.5 over
                // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the colour's factors it would stay at
                // 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                // Transparent surfaces are still hidden by nearer opaque ones, but do not
                // themselves hide what is drawn later.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        GLuint tex = texture(d.texture);
        if (tex != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        float wantShadow = plan.shadow.enabled && d.receiveShadows ? 1.0f : 0.0f;
        // Uniforms belong to a program, so each has its own remembered value: index 0 plain, 1
        // instanced.
        if (wantShadow != shadowOn[instanced]) {
            glUniform1f(u.shadowOn, wantShadow);
            shadowOn[instanced] = wantShadow;
        }
        if (instanced) {
            // The first instance speaks for all, since an item's instances share one handedness.
            const bool mirrored = glm::determinant(glm::mat3(d.instances.front().model)) < 0;
            glFrontFace(mirrored ? back : front);
            drawInstanced(d, *g);
            continue;
        }
        glm::mat3 m3(d.model);
        // Keeps normals at right angles to a surface under uneven scale: a scale of (2, 1, 1)
        // turns normals by (0.5, 1, 1).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(m3));
        glFrontFace(glm::determinant(m3) < 0 ? back : front);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(u_.baseColor, d.baseColor.r, d.baseColor.g, d.baseColor.b, d.baseColor.a);
        glUniform3fv(u_.emission, 1, glm::value_ptr(d.emission));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glFrontFace(front);
    // After the items, so that particles blend over the finished surfaces and are hidden by opaque
    // ones in front.
    drawParticles(v, vp);
    glDisable(GL_BLEND);
    // The next view's depth clear needs depth writes on.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the view's particles in one call, two triangles for each group of four corners.
void GlBackend::drawParticles(const ViewPlan& v, const Mat4& vp) {
    if (v.particles.empty()) return;
    // Rounds down: vertices beyond the last full group of four are not drawn.
    const std::size_t quads = v.particles.size() / 4;
    if (quadIndices_.size() < quads * 6) {
        // Adds only the missing quads. Quad 1 has b = 4 and gets 4, 5, 6 and 4, 6, 7.
        for (std::size_t q = quadIndices_.size() / 6; q < quads; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            quadIndices_.insert(quadIndices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
    }
    glUseProgram(particle_);
    glUniformMatrix4fv(particleVp_, 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(particles_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, particles_.vbo);
    glBufferData(GL_ARRAY_BUFFER, v.particles.size() * sizeof(ParticleVertex), v.particles.data(),
                 GL_STREAM_DRAW);
    // Goes to the index buffer recorded in the vertex array bound above. Only this view's part of
    // the list is uploaded, as the list may be longer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, quads * 6 * sizeof(std::uint32_t), quadIndices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are tested against depth but not written, so overlapping ones do not cut into each
    // other.
    glDepthMask(GL_FALSE);
    // The quads show whichever way their corners wind.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
}

// Uploads the vertices and indices of the whole UI once, then draws each batch as a range of them.
// With the depth test off, the order of the batches alone decides what lies on top.
void GlBackend::drawUi(const FramePlan& plan) {
    if (plan.uiBatches.empty()) return;
    glViewport(0, 0, plan.width, plan.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_);
    glUniform2f(uiScreen_, float(plan.width), float(plan.height));
    glBindVertexArray(uiStream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream_.vbo);
    glBufferData(GL_ARRAY_BUFFER, plan.uiVertices.size() * sizeof(UiVertex), plan.uiVertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, plan.uiIndices.size() * sizeof(std::uint32_t),
                 plan.uiIndices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : plan.uiBatches) {
        // On a screen 720 high, a clip box at clipY 100 with height 50 starts at row 720 - 150 =
        // 570 from the bottom.
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor box counts rows from the bottom.
            glScissor(b.clipX, plan.height - (b.clipY + b.clipHeight), b.clipWidth, b.clipHeight);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // An opaque piece covers what is under it: nothing to read back and blend.
        if (b.blended) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        glBindTexture(GL_TEXTURE_2D, texture(b.texture));
        // The texture lookup may have bound other buffers while uploading a new texture.
        glBindVertexArray(uiStream_.vao);
        // The last argument is an offset in bytes: firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       (void*)(std::uintptr_t(b.firstIndex) * sizeof(std::uint32_t)));
    }
    // Puts back the depth test and culling that the 3D passes use.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Copies the bound target's pixels into its texture's image on the CPU, waiting for the GPU to
// draw them.
void GlBackend::readBack(const ViewPlan& v) {
    Texture& t = *v.target;
    Image& img = t.image();
    // glReadPixels writes width * height * 4 bytes, so the image must have the target's size
    // first.
    if (img.width != t.width() || img.height != t.height()) img = Image(t.width(), t.height());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Drawn with its top row first already (see drawView).
    glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // This causes no upload of the same pixels: texture() takes its render-target branch before it
    // compares versions.
    t.markChanged();
}

// Copies the last finished frame with its top row first. Returns false, leaving `out` alone,
// before the first finished frame, after a failed setup or without a usable context.
bool GlBackend::readScreen(Image& out) {
    if (!haveScreen_ || failed_ || !current()) return false;
    const int w = frameWidth_, h = frameHeight_;
    if (w <= 0 || h <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, ownScreen() ? screen_.fbo : 0);
    Image img(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // The framebuffer's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = img.rgba.data() + y * row;
        std::uint8_t* b = img.rgba.data() + (h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    out = std::move(img);
    return true;
}

// Frees the GPU copies of meshes and textures that have gone out of use; a later lookup of one
// still alive makes it again.
void GlBackend::evict() {
    if (frame_ % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase() returns the next entry, so the loop advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        GpuTexture& t = it->second;
        // A texture whose owner is gone is dropped at the next check, however recently it was
        // used.
        if (t.owner.expired() || frame_ - t.lastUsed > kEvictAfterFrames) {
            if (t.texture) glDeleteTextures(1, &t.texture);
            if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
            if (t.depth) glDeleteRenderbuffers(1, &t.depth);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Does no GL work itself: setup waits for the first execute(), and a failure there shows in
// drawsPixels(). With `offscreenScreen` the picture goes to a framebuffer of the backend's own
// instead of a window.
std::unique_ptr<RenderBackend> makeGlBackend(std::shared_ptr<GlContextState> context,
                                             bool offscreenScreen) {
    return std::make_unique<GlBackend>(std::move(context), offscreenScreen);
}

}  // namespace bd
