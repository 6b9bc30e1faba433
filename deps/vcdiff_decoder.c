/* xdelta3's decoder as the engine links it: the library's own source (Debian's source package,
 * unpacked by scripts/deps.sh), compiled with the definitions of cmake/Xdelta3.cmake. The one
 * addition: the LZMA secondary decoder gets an allocator that goes through the stream's own
 * allocation callbacks, so that liblzma's dictionary counts against the same bound as every
 * other buffer of the decoder (xdelta3 leaves liblzma on the C heap, unbounded). */
#include <lzma.h>

#include "xdelta3.h"

static void* xd3_lzma_hook_alloc(void* opaque, size_t nmemb, size_t size) {
    xd3_stream* stream = (xd3_stream*)opaque;
    if (size != 0 && nmemb > (size_t)-1 / size) return NULL;
    return stream->alloc(stream->opaque, nmemb * size, 1);
}

static void xd3_lzma_hook_free(void* opaque, void* ptr) {
    xd3_stream* stream = (xd3_stream*)opaque;
    if (ptr) stream->free(stream->opaque, ptr);
}

/* xd3_lzma_init zeroes the lzma_stream and then starts the decoder: the allocator is put in
 * between. It is a block of the stream's own, given back after lzma_end. */
static lzma_ret xd3_lzma_hooked_decoder(xd3_stream* stream, lzma_stream* strm, uint64_t memlimit,
                                        uint32_t flags) {
    lzma_allocator* allocator = (lzma_allocator*)stream->alloc(stream->opaque, 1, sizeof(lzma_allocator));
    if (!allocator) return LZMA_MEM_ERROR;
    allocator->alloc = xd3_lzma_hook_alloc;
    allocator->free = xd3_lzma_hook_free;
    allocator->opaque = stream;
    strm->allocator = allocator;
    return lzma_stream_decoder(strm, memlimit, flags);
}

static void xd3_lzma_hooked_end(lzma_stream* strm) {
    lzma_allocator* allocator = (lzma_allocator*)strm->allocator;
    lzma_end(strm);
    if (allocator) xd3_lzma_hook_free(allocator->opaque, allocator);
}

/* xd3_free_stream destroys all three secondary streams, made or not, and xd3_lzma_destroy
 * takes a member of the one it is given: a null pointer's, for a section never compressed.
 * The secondary type's table names this guard instead; the function-like macro renames
 * xdelta3's definition alone, which is followed by its parameters. */
static void xd3_lzma_destroy(xd3_stream* stream, xd3_sec_stream* sec_stream);
#define xd3_lzma_destroy(stream, sec_stream) xd3_lzma_destroy_made(stream, sec_stream)

/* lzma.h is in already, so only xdelta3's calls are renamed; `stream` is xd3_lzma_init's own. */
#define lzma_stream_decoder(strm, memlimit, flags) xd3_lzma_hooked_decoder(stream, strm, memlimit, flags)
#define lzma_end(strm) xd3_lzma_hooked_end(strm)
/* The liblzma linked here has decoders only; xd3_lzma_init's encoding branch is never taken. */
#define lzma_lzma_preset(options, preset) ((lzma_bool)1)
#define lzma_stream_encoder(strm, filters, check) LZMA_PROG_ERROR

#include "xdelta3.c"

static void(xd3_lzma_destroy)(xd3_stream* stream, xd3_sec_stream* sec_stream) {
    if (sec_stream) xd3_lzma_destroy_made(stream, sec_stream);
}
