/* The floor: a bare SDL program that opens a window of the given size and presents one frame,
   with the renderer, texture and order of calls of quintara's window. */
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? atoi(argv[1]) : 640, height = argc > 2 ? atoi(argv[2]) : 480;
  static uint32_t frame[640 * 480];
  for (int i = 0; i < 640 * 480; ++i) frame[i] = 0x00C0C0C0u;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : NULL;
  if (!texture) return 1;
  SDL_UpdateTexture(texture, NULL, frame, 640 * 4);
  SDL_ShowWindow(window);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const int scale = width / 640 < height / 480 ? width / 640 : height / 480;
  const SDL_Rect target = {(width - 640 * scale) / 2, (height - 480 * scale) / 2, 640 * scale,
                           480 * scale};
  SDL_RenderCopy(renderer, texture, NULL, &target);
  SDL_RenderPresent(renderer);
  SDL_Delay(1000);
  return 0;
}
