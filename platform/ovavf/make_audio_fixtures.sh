#!/usr/bin/env bash
# Short clips in every audio codec the audio transform tests decode, each with
# the native ffmpeg's own decode beside it (NAME.pcm, 16-bit interleaved) and its
# rate and channel count (NAME.txt). A codec the local ffmpeg cannot write into a
# container is left out (its test then says so).
# usage: make_audio_fixtures.sh OUT_DIR
set -uo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
stereo="-f lavfi -i aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=48000:d=1"
mono8k="-f lavfi -i aevalsrc=0.5*sin(2*PI*440*t):s=8000:d=1"
make() { # name input... -- codec args
  local name=$1; shift
  ff "$@" "$name" 2>/dev/null || { rm -f "$name"; return 0; }
  ff -i "$name" -f s16le -c:a pcm_s16le "${name%.*}.pcm"
  ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate,channels -of csv=p=0 "$name" \
    > "${name%.*}.txt"
}
make a_pcm16.avi $stereo -c:a pcm_s16le
make a_pcm24.avi $stereo -c:a pcm_s24le
make a_u8.avi $stereo -c:a pcm_u8
make a_float.avi $stereo -c:a pcm_f32le
make a_alaw.avi $mono8k -c:a pcm_alaw
make a_mulaw.avi $mono8k -c:a pcm_mulaw
make a_adpcm.avi $stereo -c:a adpcm_ms
make a_ima.avi $stereo -c:a adpcm_ima_wav
make a_mp2.avi $stereo -c:a mp2 -b:a 192k
make a_mp3.avi $stereo -c:a libmp3lame -b:a 128k
make a_ac3.avi $stereo -c:a ac3 -b:a 192k
make a_dts.avi $stereo -strict -2 -c:a dca -ar 48000
make a_aac.avi $stereo -c:a aac -b:a 128k
make a_aac.aac $stereo -c:a aac -b:a 128k  # ADTS, as MPEG streams carry it
make a_wma.avi $stereo -c:a wmav2 -b:a 128k
make a_flac.avi $stereo -c:a flac
make a_amr.avi $mono8k -c:a libopencore_amrnb -b:a 12.2k
make m_vorbis.mkv $stereo -c:a libvorbis -q:a 4
make m_flac.mkv $stereo -c:a flac
make m_aac.mkv $stereo -c:a aac -b:a 128k
make m_ac3.mkv $stereo -c:a ac3
make o_vorbis.ogg $stereo -c:a libvorbis -q:a 4
make w_pcm16.wav $stereo -c:a pcm_s16le
# A 5.1 clip for the layout feature.
make a_ac3_51.avi -f lavfi -i "aevalsrc=0.3*sin(2*PI*440*t)|0.3*sin(2*PI*550*t)|0.3*sin(2*PI*660*t)|0.1*sin(2*PI*100*t)|0.3*sin(2*PI*770*t)|0.3*sin(2*PI*880*t):s=48000:d=1:c=5.1" -c:a ac3 -b:a 384k
# Tones for the equalizer: 125 Hz and 4 kHz (two band centres) at equal level, as plain PCM.
make t_tones.avi -f lavfi -i "aevalsrc=0.1*sin(2*PI*125*t)+0.1*sin(2*PI*4000*t):s=44100:d=2" -ac 2 -c:a pcm_s16le
touch .stamp
