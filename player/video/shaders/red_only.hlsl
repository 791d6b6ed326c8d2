// Keeps the red channel.
sampler s0 : register(s0);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float4 c = tex2D(s0, tex);
    return float4(c.r, 0, 0, c.a);
}
