// A slow horizontal wave; c0.w holds the seconds.
sampler s0 : register(s0);
float4 p0 : register(c0);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    tex.x += sin(tex.y * 20.0 + p0.w * 2.0) * 0.005;
    return tex2D(s0, tex);
}
