// Expands video levels (16-235) to full range (0-255).
sampler s0 : register(s0);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float4 c = tex2D(s0, tex);
    return float4(saturate((c.rgb - 16.0 / 255.0) * (255.0 / 219.0)), c.a);
}
