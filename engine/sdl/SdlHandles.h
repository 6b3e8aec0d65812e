/*
 * Each alias ties an SDL, SDL_ttf or SDL_mixer object to its own release function, so the object
 * is freed when its handle goes. Destroy a texture's handle before its renderer's, because
 * SDL_DestroyRenderer frees the renderer's textures too.
 */
#pragma once

// Owning handles for SDL objects. Internal to the backend: this header includes SDL.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace Engine::Sdl {

// Free is a template argument rather than a stored pointer, so the deleter carries no state.
template <class T, void (*Free)(T*)>
struct SdlDeleter {
    void operator()(T* handle) const {
        if (handle) Free(handle);
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_Surface, SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_Font, TTF_CloseFont>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_Chunk, Mix_FreeChunk>>;
using MusicPtr = std::unique_ptr<Mix_Music, SdlDeleter<Mix_Music, Mix_FreeMusic>>;
using HapticPtr = std::unique_ptr<SDL_Haptic, SdlDeleter<SDL_Haptic, SDL_HapticClose>>;

}  // namespace Engine::Sdl
